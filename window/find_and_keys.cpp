#include "find_and_keys.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolBar>

#include "find_bar.h"
#include "finder.h"
#include "navigator.h"
#include "translation.h"
#include "window_operations.h"

FindAndKeys::FindAndKeys(WindowOperations &window, Navigator *navigator, QObject *parent)
    : QObject(parent), window(window), navigator(navigator)
{
    search = new Finder(
        navigator, window.itemView(), window.combinationView(),
        [&window] { return window.frontView(); }, this);

    find = new QAction(Translated("MainWindow", "Find…"), this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, &FindAndKeys::openFind);
    window.addKey(find);
    navigator->offerInEveryMenu(find);

    createKeys();

    // The keys work at once: the focus starts in the view in front, and
    // follows the tabs (the window calls frontChanged) and the jumps.
    window.itemView()->setFocus();
    connect(navigator, &Navigator::jumped, this, [](QScrollArea *view) { view->setFocus(); });
}

void FindAndKeys::createKeys()
{
    auto addKey = [this](const QKeySequence &key, auto slot) {
        auto *action = new QAction(this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        window.addKey(action);
    };
    addKey(QKeySequence(Qt::Key_F3), [this] { findAgain(true); });
    addKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findAgain(false); });
    addKey(QKeySequence(Qt::Key_Escape), &FindAndKeys::escape);
    // The find field takes Ctrl+C first, for its own selection.
    addKey(QKeySequence::Copy, [this] { navigator->copyRow(window.frontView()); });
    // Not on "Выход" itself, which would then show the key beside its text.
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { window.quit(); });
    // The tab control takes Ctrl+Tab only while the focus is inside it: from
    // the find field, too, the keys switch tabs.
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { window.switchTab(1); });
    addKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { window.switchTab(-1); });
}

void FindAndKeys::frontChanged()
{
    if (findOpen()) {
        search->forgetMatch();
        search->prepare();
        if (bar->field()->hasFocus())
            return;
    }
    window.frontView()->setFocus();
}

bool FindAndKeys::findOpen() const
{
    return area && area->isVisible();
}

void FindAndKeys::createFindArea()
{
    bar = new FindBar;
    area = new QToolBar;
    area->setMovable(false);
    area->setFloatable(false);
    area->addWidget(bar);
    area->hide();
    window.addFindArea(area);
    connect(bar, &FindBar::textChanged, this, [this](const QString &text) {
        const bool found = search->find(text, Finder::Step::FromHere);
        bar->setNotFound(!found && !text.isEmpty());
    });
    connect(bar, &FindBar::nextWanted, this, [this] { findAgain(true); });
    connect(bar, &FindBar::previousWanted, this, [this] { findAgain(false); });
}

void FindAndKeys::openFind()
{
    if (!area)
        createFindArea();
    if (!area->isVisible()) {
        search->forgetMatch();
        search->prepare();
        area->show();
        // Opened again, the bar still holds the last text: it is found anew.
        if (!bar->text().isEmpty())
            bar->setNotFound(!search->find(bar->text(), Finder::Step::FromHere));
    }
    bar->field()->setFocus(Qt::ShortcutFocusReason);
    bar->field()->selectAll();
}

void FindAndKeys::findAgain(bool forward)
{
    if (!findOpen())
        return;
    const bool found =
        search->find(bar->text(), forward ? Finder::Step::Next : Finder::Step::Previous);
    bar->setNotFound(!found && !bar->text().isEmpty());
}

void FindAndKeys::escape()
{
    navigator->clearMark();
    search->forgetMatch();
    if (findOpen()) {
        area->hide();
        bar->setNotFound(false);
    }
    window.frontView()->setFocus();
}

void FindAndKeys::rowsRebuilt()
{
    search->forgetRows();
    if (findOpen()) {
        bar->setNotFound(false);
        search->prepare();
    }
}
