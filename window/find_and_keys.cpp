#include "find_and_keys.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>

#include "find_bar.h"
#include "finder.h"
#include "main_window.h"
#include "navigator.h"
#include "translation.h"

FindAndKeys::FindAndKeys(TForm1 *window, Navigator *navigator)
    : QObject(window), window(window), navigator(navigator)
{
    search =
        new Finder(navigator, window->PageControl1, window->ScrollBox1, window->ScrollBox2, this);

    find = new QAction(Translated("MainWindow", "Find…"), window);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, &FindAndKeys::openFind);
    window->addAction(find);
    navigator->offerInEveryMenu(find);

    createKeys();

    // The keys work at once: the focus starts in the view in front, and
    // follows the tabs and the jumps.
    window->ScrollBox1->setFocus();
    connect(window->PageControl1, &QTabWidget::currentChanged, this, &FindAndKeys::frontChanged);
    connect(navigator, &Navigator::jumped, this, [](QScrollArea *view) { view->setFocus(); });
}

void FindAndKeys::createKeys()
{
    auto addKey = [this](const QKeySequence &key, auto slot) {
        auto *action = new QAction(window);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        window->addAction(action);
    };
    addKey(QKeySequence(Qt::Key_F3), [this] { findAgain(true); });
    addKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findAgain(false); });
    addKey(QKeySequence(Qt::Key_Escape), &FindAndKeys::escape);
    // The find field takes Ctrl+C first, for its own selection.
    addKey(QKeySequence::Copy, [this] { navigator->copyRow(frontView()); });
    // Not on "Выход" itself, which would then show the key beside its text.
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { window->N2Click(); });
    // The tab control takes Ctrl+Tab only while the focus is inside it: from
    // the find field, too, the keys switch tabs.
    const auto nextTab = [this](int step) {
        QTabWidget *tabs = window->PageControl1;
        const int count = tabs->count();
        tabs->setCurrentIndex((tabs->currentIndex() + step + count) % count);
    };
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), [nextTab] { nextTab(1); });
    addKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [nextTab] { nextTab(-1); });
}

// With the find bar open, the new view's texts are readied and the focus
// stays in the field if it was there; otherwise it goes to the new view.
void FindAndKeys::frontChanged()
{
    if (findOpen()) {
        search->forgetMatch();
        search->prepare();
        if (bar->field()->hasFocus())
            return;
    }
    frontView()->setFocus();
}

QScrollArea *FindAndKeys::frontView() const
{
    return window->PageControl1->currentWidget() == window->TabSheet2 ? window->ScrollBox2
                                                                      : window->ScrollBox1;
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
    window->addToolBar(Qt::BottomToolBarArea, area);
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
    frontView()->setFocus();
}

void FindAndKeys::rowsRebuilt()
{
    search->forgetRows();
    if (findOpen()) {
        bar->setNotFound(false);
        search->prepare();
    }
}
