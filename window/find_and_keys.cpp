#include "find_and_keys.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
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

    filterKey = new QAction(Translated("MainWindow", "Filter…"), this);
    filterKey->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(filterKey, &QAction::triggered, this, &FindAndKeys::openFilter);
    window.addKey(filterKey);
    // A jump shows its row among all: the filter gives way, the bar stays.
    connect(navigator, &Navigator::jumping, this, [this] {
        if (filtered) {
            this->navigator->showAllRows(filtered);
            filtered = nullptr;
        }
        if (bar)
            bar->setFilter(false);
    });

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
    addKey(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { navigator->goBack(); });
    addKey(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { navigator->goForward(); });
    // The mouse's back and forward buttons anywhere in the window; a press
    // no widget takes reaches the application's filter for each widget up
    // to the window, and is taken at the first.
    qApp->installEventFilter(this);
}

bool FindAndKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool back = mouse->button() == Qt::BackButton;
    if ((!back && mouse->button() != Qt::ForwardButton) ||
        static_cast<QWidget *>(watched)->window() != window.itemView()->window())
        return QObject::eventFilter(watched, event);
    if (back)
        navigator->goBack();
    else
        navigator->goForward();
    return true;
}

void FindAndKeys::frontChanged()
{
    if (findOpen()) {
        search->forgetMatch();
        search->prepare();
        // The filter follows the view in front.
        if (bar->filterOn()) {
            leaveFilter(true);
            applyFilter();
        } else if (!bar->text().isEmpty()) {
            bar->setCount(int(search->matches(bar->text()).size()), search->rows());
        }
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
    connect(bar, &FindBar::textChanged, this, &FindAndKeys::textChanged);
    connect(bar, &FindBar::filterToggled, this, &FindAndKeys::setFilter);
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
        textChanged(bar->text());
    }
    bar->field()->setFocus(Qt::ShortcutFocusReason);
    bar->field()->selectAll();
}

void FindAndKeys::openFilter()
{
    if (!area)
        createFindArea();
    // Switched on first: a bar opened again filters by its text at once,
    // rather than jumping to its first match.
    if (!bar->filterOn()) {
        bar->setFilter(true);
        if (findOpen())
            setFilter(true);
    }
    openFind();
}

void FindAndKeys::setFilter(bool on)
{
    if (on) {
        navigator->clearMark();
        search->forgetMatch();
        applyFilter();
    } else {
        leaveFilter(true);
        textChanged(bar->text());
    }
    bar->field()->setFocus(Qt::OtherFocusReason);
}

void FindAndKeys::textChanged(const QString &text)
{
    if (bar->filterOn()) {
        applyFilter();
        return;
    }
    if (text.isEmpty()) {
        search->find(text, Finder::Step::FromHere);
        bar->setNotFound(false);
        bar->hideCount();
        return;
    }
    const bool found = search->find(text, Finder::Step::FromHere);
    bar->setNotFound(!found);
    bar->setCount(int(search->matches(text).size()), search->rows());
}

void FindAndKeys::applyFilter()
{
    QScrollArea *front = window.frontView();
    if (!filtered) {
        before = navigator->place();
        filtered = front;
    }
    std::vector<int> rows = search->matches(bar->text());
    const int count = int(rows.size());
    navigator->showOnlyRows(front, std::move(rows));
    bar->setNotFound(count == 0 && !bar->text().isEmpty());
    bar->setCount(count, search->rows());
}

void FindAndKeys::leaveFilter(bool back)
{
    if (!filtered)
        return;
    QScrollArea *view = filtered;
    filtered = nullptr;
    const int current = navigator->currentRow(view);
    const int built = current >= 0 ? navigator->builtRowOf(view, current) : -1;
    navigator->showAllRows(view);
    if (!back)
        return;
    navigator->restorePlace(before, view);
    if (built >= 0)
        navigator->makeCurrent(view, built);
}

void FindAndKeys::findAgain(bool forward)
{
    if (!findOpen() || bar->filterOn())
        return;
    const bool found =
        search->find(bar->text(), forward ? Finder::Step::Next : Finder::Step::Previous);
    bar->setNotFound(!found && !bar->text().isEmpty());
}

void FindAndKeys::escape()
{
    navigator->clearMark();
    search->forgetMatch();
    leaveFilter(true);
    if (findOpen()) {
        area->hide();
        bar->setNotFound(false);
        bar->setFilter(false);
        bar->hideCount();
    }
    window.frontView()->setFocus();
}

void FindAndKeys::rowsRebuilt()
{
    search->forgetRows();
    // The filter went with the old sheets; the new ones are filtered anew.
    filtered = nullptr;
    if (findOpen()) {
        bar->setNotFound(false);
        search->prepare();
        if (bar->filterOn())
            applyFilter();
    }
}
