/*
 * Maps between the two views' rows and what they show: item rows by item id, combination rows by
 * their number, id and occurrence. It also keeps each view's current row, filter and outline,
 * answers keys, tooltips, double clicks and context menus, and moves between places with back and
 * forward stops. Rows are indexed lazily from itemTable and combiTable the first time a view is
 * asked about, and the cross reference is built on first use. After the sheets are rebuilt,
 * rowsRebuilt must be called before anything else so that stale sheets and indexes are dropped.
 * Places are kept as row keys rather than row numbers, so restorePlace finds the same rows after a
 * rebuild or a filter.
 */
#include "navigator.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolTip>

#include "control_sheet.h"
#include "definitions.h"
#include "row_actions.h"
#include "timage.h"
#include "tlabel.h"
#include "translation.h"
#include "view_scroll_area.h"
#include "windows1251.h"

namespace {

// An icon reaches this far below its row's top; a row is shown whole when
// all of it is in sight.
constexpr int RowReach = 10 + TImage::Size;

// The number of combinations rows can exist for: currentIndex capped at MaxCombinations, so a
// currentIndex above the cap counts as the cap.
int LastCombination()
{
    return std::min<int32_t>(currentIndex, MaxCombinations);
}

// A text as a menu item shows it: its start only, no mnemonics, no column
// for a shortcut.
QString MenuText(QString text)
{
    // A text longer than the limit keeps exactly the limit's characters plus one ellipsis.
    // Ampersands are doubled so QMenu shows them instead of making a mnemonic, and tabs become
    // spaces because QMenu puts text after a tab in the shortcut column.
    if (text.size() > Navigator::MaxMenuTextLength)
        text = text.left(Navigator::MaxMenuTextLength) + u'\u2026';
    text.replace(u'&', QStringLiteral("&&"));
    text.replace(u'\t', u' ');
    return text;
}

} // namespace

// The areas' widgets are taken to be ControlSheets. The filter on the sheets handles tooltips and
// double clicks; the filter on the areas, installed by watch, handles keys and the context menu.
Navigator::Navigator(QTabWidget *tabs, QScrollArea *items, QScrollArea *combinations,
                     QObject *parent)
    : QObject(parent), tabs(tabs)
{
    itemView.area = items;
    itemView.sheet = static_cast<ControlSheet *>(items->widget());
    itemView.rowHeight = ItemRowHeight;
    combinationView.area = combinations;
    combinationView.sheet = static_cast<ControlSheet *>(combinations->widget());
    combinationView.rowHeight = CombinationRowHeight;
    combinationView.sheet->installEventFilter(this);
    itemView.sheet->installEventFilter(this);
    watch(itemView);
    watch(combinationView);
}

// The keys reach the navigator before the view, which would scroll by them.
void Navigator::watch(View &view)
{
    view.area->installEventFilter(this);
    // The lambda keeps a reference to a View member of this navigator, so it stays valid as long
    // as the connection. It redraws the current row's outline when the focus cue appears or goes.
    if (auto *area = qobject_cast<ViewScrollArea *>(view.area))
        connect(area, &ViewScrollArea::focusCueChanged, this, [this, &view] { showCurrent(view); });
}

void Navigator::rowsRebuilt()
{
    // Everything derived from the old rows is dropped: the indexes are built again on the next
    // question, and the cross reference on the next menu.
    reference.reset();
    itemRows.clear();
    rowOfItem.clear();
    combinationRows = 0;
    itemRowsIndexed = combinationRowsIndexed = false;
    // The old sheets are gone, and the filter on them with them.
    for (View *view : {&itemView, &combinationView}) {
        view->current = -1;
        view->filtered = false;
        view->shown.clear();
        // The new sheet is taken from the area, and its focus outline is cleared because no row is
        // current now.
        view->sheet = static_cast<ControlSheet *>(view->area->widget());
        view->sheet->setFocusRow(QRect());
    }
    combinationView.sheet->installEventFilter(this);
    itemView.sheet->installEventFilter(this);
}

void Navigator::offerInEveryMenu(QAction *action)
{
    menuActions.push_back(action);
}

Navigator::RowKey Navigator::keyOf(const View &view, int row) const
{
    // An out-of-range row, such as current -1, gives the empty key, which rowOf and builtRowOf
    // turn back into -1.
    RowKey key;
    if (row < 0 || row >= rows(view))
        return key;
    row = builtRow(view, row);
    if (&view == &itemView) {
        key.item = itemRows[size_t(row)];
        return key;
    }
    // A combination is keyed by its number, its id and which occurrence of that id it is. For
    // example, with ids A, B, A, row 2 is combination 3, id A, occurrence 2, and the id still
    // finds it if combinations before it are added or removed.
    key.combination = row + 1;
    key.id = combiTable[row + 1].id;
    for (int n = 1; n <= row + 1; ++n)
        key.occurrence += combiTable[n].id == key.id;
    return key;
}

int Navigator::rowOf(const View &view, const RowKey &key, bool &exact) const
{
    // While a view is filtered, a built row becomes its index among the shown rows.
    const int built = builtRowOf(view, key, exact);
    if (built < 0 || !view.filtered)
        return built;
    // The nearest row shown at or after it, else the last.
    const auto next = std::lower_bound(view.shown.begin(), view.shown.end(), built);
    exact = exact && next != view.shown.end() && *next == built;
    if (view.shown.empty())
        return -1;
    // With shown rows {2, 5, 9}, built row 6 gives index 2 (row 9) and is not exact; built row 12
    // also gives index 2, the last shown row.
    return next == view.shown.end() ? int(view.shown.size()) - 1 : int(next - view.shown.begin());
}

int Navigator::builtRowOf(const View &view, const RowKey &key, bool &exact) const
{
    // Returns a built row, or -1 for an empty view or an empty key. `exact` is set only when the
    // key's own row still exists.
    exact = false;
    const int count = builtRows(view);
    if (count == 0 || (key.item == 0 && key.combination == 0))
        return -1;
    if (&view == &itemView) {
        // itemRows is ascending by id, so an item with no row lands on the next larger id's row,
        // or on the last row.
        const auto next = std::lower_bound(itemRows.begin(), itemRows.end(), key.item);
        exact = next != itemRows.end() && *next == key.item;
        return next == itemRows.end() ? count - 1 : int(next - itemRows.begin());
    }
    for (int n = 1, seen = 0; n <= count; ++n)
        if (combiTable[n].id == key.id && ++seen == key.occurrence) {
            exact = true;
            return n - 1;
        }
    // No combination with that id and occurrence: the same number, clamped to the rows there are.
    // For example, key 7 with 5 rows gives row 4.
    return std::min(key.combination, count) - 1;
}

Navigator::Place Navigator::place() const
{
    Place here;
    for (const View *view : {&itemView, &combinationView}) {
        ViewPlace &kept = view == &itemView ? here.items : here.combinations;
        // The top is kept as the row under the scroll value plus the pixels into it. With rows 40
        // high, a scroll value of 130 gives row 3 and offset 10.
        const int top = view->area->verticalScrollBar()->value();
        kept.top = keyOf(*view, top / view->rowHeight);
        kept.offset = top % view->rowHeight;
        kept.left = view->area->horizontalScrollBar()->value();
        kept.current = keyOf(*view, view->current);
    }
    return here;
}

void Navigator::restorePlace(const Place &here, QScrollArea *only)
{
    for (View *view : {&itemView, &combinationView}) {
        if (only && view->area != only)
            continue;
        const ViewPlace &kept = view == &itemView ? here.items : here.combinations;
        // The offset into the top row is put back only when that exact row was found; otherwise
        // the view starts at the top of the row that stands in for it.
        view->area->horizontalScrollBar()->setValue(kept.left);
        bool exact = false;
        if (const int row = rowOf(*view, kept.top, exact); row >= 0)
            view->area->verticalScrollBar()->setValue(row * view->rowHeight +
                                                      (exact ? kept.offset : 0));
        // When the kept key finds nothing, current becomes -1 and no outline is drawn.
        view->current = rowOf(*view, kept.current, exact);
        showCurrent(*view);
    }
}

QString Navigator::ItemCaption(int32_t id)
{
    if (!ItemDefined(id))
        return Translated("Navigator", "id=%1: no such item").arg(id);
    return QStringLiteral("%1 (id=%2)").arg(FromWindows1251(itemTable[id].name)).arg(id);
}

QString Navigator::CombinationCaption(int n)
{
    const std::string &id = combiTable[n].id;
    // A combination with an empty id is named by its number instead.
    return id.empty() ? QStringLiteral("№ %1").arg(n) : FromWindows1251(id);
}

const CrossReference &Navigator::crossReference()
{
    if (!reference)
        reference = CrossReference::Build();
    return *reference;
}

// The rows are those the builders made: an item row has its label, and the
// combination rows are numbered from 1 without gaps up to where building
// stopped.
void Navigator::indexRows() const
{
    indexRows(itemView);
    indexRows(combinationView);
}

// Each view apart: the view behind, whose rows are made after the window's
// paint, is not made sooner for the sake of the view in front.
void Navigator::indexRows(const View &view) const
{
    // Any rows not yet made are made first, so labels exist to index. rowOfItem is indexed by id
    // from 0 to MaxItemId, with -1 for ids that have no label; index 0 is never set.
    if (&view == &itemView && !itemRowsIndexed) {
        // Rows left to be made later are made now.
        itemView.sheet->completeRows();
        rowOfItem.assign(MaxItemId + 1, -1);
        for (int32_t id = 1; id <= MaxItemId; ++id) {
            if (itemTable[id].label) {
                rowOfItem[size_t(id)] = int(itemRows.size());
                itemRows.push_back(id);
            }
        }
        itemRowsIndexed = true;
    }
    if (&view == &combinationView && !combinationRowsIndexed) {
        combinationView.sheet->completeRows();
        const int last = LastCombination();
        // Counting stops at the first combination with no label. With labels on 1, 2, 3 and 5, the
        // view has 3 rows.
        while (combinationRows < last && combiTable[combinationRows + 1].label)
            ++combinationRows;
        combinationRowsIndexed = true;
    }
}

const Navigator::View &Navigator::viewOf(QScrollArea *area) const
{
    // viewFor changes nothing; it only needs a non-const navigator to hand back a mutable
    // reference.
    return const_cast<Navigator *>(this)->viewFor(area);
}

int Navigator::builtRows(const View &view) const
{
    indexRows(view);
    return &view == &itemView ? int(itemRows.size()) : combinationRows;
}

int Navigator::rows(const View &view) const
{
    return view.filtered ? int(view.shown.size()) : builtRows(view);
}

int Navigator::builtRow(const View &view, int row) const
{
    // The row is not checked: the caller passes a shown row below rows(view).
    return view.filtered ? view.shown[size_t(row)] : row;
}

int Navigator::shownRow(const View &view, int built) const
{
    if (!view.filtered)
        return built;
    const auto found = std::lower_bound(view.shown.begin(), view.shown.end(), built);
    // Gives -1 when the built row is hidden by the filter.
    return found != view.shown.end() && *found == built ? int(found - view.shown.begin()) : -1;
}

int Navigator::builtRowCount(QScrollArea *view) const
{
    return builtRows(viewOf(view));
}

bool Navigator::someRowsShown(QScrollArea *view) const
{
    return viewOf(view).filtered;
}

void Navigator::showOnlyRows(QScrollArea *area, std::vector<int> builtRows)
{
    View &view = viewFor(area);
    // The current row is remembered as a built row across the change of filter, and stays current
    // only if it is still shown. `builtRows` must be ascending, because the searches here use
    // lower_bound on it.
    const int current = view.current >= 0 ? builtRow(view, view.current) : -1;
    clearMark();
    view.shown = builtRows;
    view.filtered = true;
    view.sheet->showOnlyRows(view.rowHeight, std::move(builtRows));
    view.current = current >= 0 ? shownRow(view, current) : -1;
    area->verticalScrollBar()->setValue(0);
    showCurrent(view);
}

void Navigator::showAllRows(QScrollArea *area)
{
    View &view = viewFor(area);
    // An unfiltered view is left as it is, with its mark and scroll value unchanged.
    if (!view.filtered)
        return;
    const int current = view.current >= 0 ? builtRow(view, view.current) : -1;
    clearMark();
    view.filtered = false;
    view.shown.clear();
    view.sheet->showAllRows();
    view.current = current;
    showCurrent(view);
}

int Navigator::rowCount(QScrollArea *view) const
{
    return rows(viewOf(view));
}

int32_t Navigator::itemOfRow(int row) const
{
    indexRows(itemView);
    return itemRows[size_t(row)];
}

int Navigator::builtRowOf(QScrollArea *view, int row) const
{
    return builtRow(viewOf(view), row);
}

int Navigator::rowAt(const View &view, const QPoint &point) const
{
    // The point is in the sheet's coordinates, where shown rows are evenly spaced. With rows 40
    // high, y 95 is row 2. The result is -1 past the last row.
    if (point.y() < 0 || point.x() < 0)
        return -1;
    const int row = point.y() / view.rowHeight;
    return row < rows(view) ? row : -1;
}

int32_t Navigator::itemAt(const QPoint &point) const
{
    const int row = rowAt(itemView, point);
    // Gives 0 when no row is under the point.
    return row < 0 ? 0 : itemRows[size_t(builtRow(itemView, row))];
}

int Navigator::combinationAt(const QPoint &point) const
{
    const int row = rowAt(combinationView, point);
    return row < 0 ? 0 : builtRow(combinationView, row) + 1;
}

Navigator::EntrySpot Navigator::entryAt(const QPoint &point) const
{
    EntrySpot found;
    // Only the entries' icons count; the rest of a combination row gives no entry.
    const int n = combinationAt(point);
    if (n == 0)
        return found;
    // Icons overlap their right neighbours, which are drawn above them.
    const combis &combination = combiTable[n];
    const QPoint built = combinationView.sheet->builtPoint(point);
    // Every position is tried and the last hit wins: requirements after products, and right after
    // left, matching the order in which overlapping icons are drawn. Position 0 is never looked
    // at.
    for (const bool requirement : {false, true}) {
        const items(&entries)[EntryPositions] = requirement ? combination.req : combination.gen;
        for (int p = 1; p < EntryPositions; ++p)
            if (entries[p].image && entries[p].image->geometry().contains(built))
                found = {&entries[p], n, requirement, p};
    }
    return found;
}

void Navigator::addUses(QMenu *menu, int32_t item)
{
    const CrossReference &uses = crossReference();
    indexRows();
    // Each list becomes a submenu titled with its count, disabled when empty. A combination past
    // the rows that were built is listed but cannot be chosen.
    auto addList = [&](const QString &title, const std::vector<CombinationUse> &list) {
        QMenu *submenu = menu->addMenu(QStringLiteral("%1 (%2)").arg(title).arg(list.size()));
        submenu->menuAction()->setEnabled(!list.empty());
        for (const CombinationUse &use : list) {
            QString text = MenuText(CombinationCaption(use.combination));
            if (use.stays)
                text += Translated("Navigator", " (not used up)");
            QAction *action = submenu->addAction(text);
            action->setEnabled(use.combination <= combinationRows);
            const int n = use.combination;
            // jumped is emitted only when the jump happened.
            connect(action, &QAction::triggered, this, [this, n] {
                if (showCombination(n))
                    emit jumped(combinationView.area);
            });
        }
    };
    addList(Translated("Navigator", "How to get"), uses.producers(item));
    addList(Translated("Navigator", "Where used"), uses.consumers(item));
}

// A place, disabled, as the check names it, and `text` opening it.
void Navigator::addOpenInEditor(QMenu *menu, const QString &text, const LinePlace &place,
                                QWidget *parent)
{
    menu->addAction(MenuText(PlaceText(place)))->setEnabled(false);
    QAction *open = menu->addAction(text);
    // The place is copied into the lambda, so the action still works after the menu's caller has
    // returned.
    connect(open, &QAction::triggered, this, [place, parent] { OpenInEditor(place, parent); });
}

// On an icon the item's own definition, which the combination only names.
void Navigator::addItemPlace(QMenu *menu, int32_t item)
{
    if (const std::optional<LinePlace> place = ItemPlace(item))
        addOpenInEditor(menu, Translated("Navigator", "Open the item's definition"), *place,
                        combinationView.area->window());
}

// The row's place, opening it, and copying the row. On an entry's icon the
// place is the line that made the entry.
void Navigator::addRowPart(QMenu *menu, const View &view, int row, const EntrySpot &entry)
{
    const bool itemRow = &view == &itemView;
    row = builtRow(view, row);
    const int32_t item = itemRow ? itemRows[size_t(row)] : 0;
    const int n = row + 1;
    if (!itemRow)
        menu->addAction(MenuText(CombinationCaption(n)))->setEnabled(false);
    // An item row opens the item's definition, an entry icon opens the line that made the entry,
    // and any other point on a combination row opens the combination.
    const std::optional<LinePlace> place = itemRow ? ItemPlace(item)
                                           : entry.entry
                                               ? EntryPlace(n, entry.requirement, entry.position)
                                               : CombinationPlace(n);
    if (place)
        addOpenInEditor(menu, Translated("Navigator", "Open in editor"), *place,
                        view.area->window());
    QAction *copy = menu->addAction(Translated("Navigator", "Copy"));
    connect(copy, &QAction::triggered, this, [itemRow, item, n] {
        QGuiApplication::clipboard()->setText(itemRow ? ItemRowText(item) : CombinationRowText(n));
    });
    menu->addSeparator();
}

QMenu *Navigator::menuAt(QScrollArea *view, const QPoint &point, QWidget *parent)
{
    // The menu is the caller's to delete; openMenuAtCurrentRow deletes it after exec.
    auto *menu = new QMenu(parent);
    int32_t item = 0;
    EntrySpot entry;
    const View &shown = viewOf(view);
    const int row = rowAt(shown, point);
    if (view == itemView.area) {
        item = itemAt(point);
    } else {
        entry = entryAt(point);
        if (entry.entry)
            item = entry.entry->id;
    }
    // The item part appears only over an item row or over an entry's icon. Show item and the
    // item's definition are offered only for an icon, and Show item is enabled only when the item
    // has a row.
    if (item != 0) {
        menu->addAction(MenuText(ItemCaption(item)))->setEnabled(false);
        menu->addSeparator();
        if (entry.entry) {
            indexRows();
            QAction *show = menu->addAction(Translated("Navigator", "Show item"));
            show->setEnabled(item >= 1 && item <= MaxItemId && rowOfItem[size_t(item)] >= 0);
            connect(show, &QAction::triggered, this, [this, item] {
                if (showItem(item))
                    emit jumped(itemView.area);
            });
            addItemPlace(menu, item);
        }
        addUses(menu, item);
        menu->addSeparator();
    }
    if (row >= 0)
        addRowPart(menu, shown, row, entry);
    // The actions offered in every menu always come last.
    for (QAction *action : menuActions)
        menu->addAction(action);
    return menu;
}

// The row shown becomes current too: the keys, Ctrl+C and the Menu key go
// on from what was just shown rather than from a row left elsewhere.
void Navigator::reveal(View &view, int row)
{
    ControlSheet *sheet = view.sheet;
    const int top = row * view.rowHeight;
    // The area's parent is taken to be its tab page.
    tabs->setCurrentWidget(view.area->parentWidget());
    clearMark();
    sheet->setMark(QRect(0, top, sheet->width(), view.rowHeight));
    // ensureVisible is asked for the middle of the reach with half-margins that add up to
    // RowReach, so the whole span from the row's top to its icons' bottom comes into sight.
    view.area->ensureVisible(0, top + RowReach / 2, 0, RowReach - RowReach / 2);
    view.current = row;
    showCurrent(view);
}

bool Navigator::showItem(int32_t id)
{
    indexRows();
    if (id < 1 || id > MaxItemId || rowOfItem[size_t(id)] < 0)
        return false;
    // The place before the jump becomes a back stop. The filter is cleared because rowOfItem gives
    // a built row, which reveal uses as a shown row.
    remember(false);
    emit jumping();
    showAllRows(itemView.area);
    reveal(itemView, rowOfItem[size_t(id)]);
    emit rowShown(itemView.area);
    return true;
}

bool Navigator::showCombination(int n)
{
    // Combination n is built row n - 1; numbers past the built rows are refused.
    if (n < 1 || n > builtRows(combinationView))
        return false;
    remember(false);
    emit jumping();
    showAllRows(combinationView.area);
    reveal(combinationView, n - 1);
    emit rowShown(combinationView.area);
    return true;
}

void Navigator::showRow(QScrollArea *area, int row)
{
    View &view = viewFor(area);
    // `row` is a built row; one hidden by the filter is not shown, and nothing is remembered.
    if (const int shown = shownRow(view, row); shown >= 0) {
        remember(true);
        reveal(view, shown);
    }
}

Navigator::Stop Navigator::here() const
{
    return {tabs->currentIndex(), place()};
}

void Navigator::remember(bool byFind)
{
    // A run of find steps shares one back stop, the place before the first of them: three finds in
    // a row push one stop. Any other jump ends the run.
    const bool joined = byFind && findRun;
    findRun = byFind;
    if (joined)
        return;
    // A long session's steps back are kept, within reason.
    constexpr size_t MostStops = 200;
    // With 200 stops kept, the oldest is dropped before a new one is added. A new stop clears the
    // forward stops.
    if (backStops.size() == MostStops)
        backStops.erase(backStops.begin());
    backStops.push_back(here());
    forwardStops.clear();
}

void Navigator::goTo(const Stop &stop)
{
    findRun = false;
    emit jumping();
    // Both filters go before the stop is restored, because its keys are looked up among all the
    // rows.
    showAllRows(itemView.area);
    showAllRows(combinationView.area);
    clearMark();
    tabs->setCurrentIndex(stop.tab);
    restorePlace(stop.place);
}

void Navigator::travel(std::vector<Stop> &from, std::vector<Stop> &to)
{
    if (from.empty())
        return;
    // The place being left goes onto the other list, so going back and then forward returns to it.
    to.push_back(here());
    const Stop stop = std::move(from.back());
    from.pop_back();
    goTo(stop);
}

void Navigator::goBack()
{
    travel(backStops, forwardStops);
}

void Navigator::goForward()
{
    travel(forwardStops, backStops);
}

void Navigator::clearMark()
{
    itemView.sheet->clearMark();
    combinationView.sheet->clearMark();
}

QString Navigator::itemRowTip(const QPoint &point) const
{
    const int32_t id = itemAt(point);
    // Gives an empty text when the label has nothing to add, and Qt then shows no tooltip.
    if (id == 0)
        return {};
    const items &item = itemTable[id];
    const QPoint built = itemView.sheet->builtPoint(point);
    // An icon, drawn over its label's start, has its own tooltip.
    if (!item.label || !item.label->geometry().contains(built) ||
        (item.image && item.image->geometry().contains(built)))
        return {};
    QStringList parts;
    if (item.marked == 1)
        parts << Translated("Navigator", "Red: its editor= value begins with 0, so the game's "
                                         "editor does not offer this item.");
    // The label shows only the start of a long description, and one longer
    // than the view runs off its right edge.
    const int seenRight =
        itemView.area->horizontalScrollBar()->value() + itemView.area->viewport()->width();
    if (!item.info.empty() && (ShownPart(item.info).size() < item.info.size() ||
                               item.label->geometry().right() >= seenRight))
        parts << FromWindows1251(item.name) + QStringLiteral(": ") + FromWindows1251(item.info);
    if (parts.isEmpty())
        return {};
    // Rich text, which a tooltip wraps to a readable width.
    return Qt::convertFromPlainText(parts.join(u'\n'), Qt::WhiteSpaceNormal);
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    // The sheet shows its icons' own tooltips; a label's is made here, when
    // asked for.
    if (event->type() == QEvent::ToolTip && watched == itemView.sheet) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = itemRowTip(help->pos());
        if (tip.isEmpty())
            return QObject::eventFilter(watched, event);
        // The label's rectangle is turned from built coordinates into the sheet's shown ones, so
        // the tip stays up while the pointer is over the label.
        const QPoint built = itemView.sheet->builtPoint(help->pos());
        const QRect label =
            itemTable[itemAt(help->pos())].label->geometry().translated(help->pos() - built);
        QToolTip::showText(help->globalPos(), tip, itemView.sheet, label);
        return true;
    }
    // Events come here while the window is being destroyed too: only the
    // pointer is compared until the event is known to be one handled here.
    if ((watched == itemView.area || watched == combinationView.area) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ContextMenu)) {
        View &view = viewFor(watched);
        // A key this code does not use goes on to the scroll area, which scrolls by it.
        if (event->type() == QEvent::KeyPress)
            return rowKey(view, static_cast<QKeyEvent *>(event)) ||
                   QObject::eventFilter(watched, event);
        // From the keyboard (the Menu key, as X11 reports it): at the
        // current row, not at the middle of the view.
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard &&
            rows(view) > 0) {
            openMenuAtCurrentRow(view.area);
            return true;
        }
    }
    // A double click on an entry's icon jumps to its item. It is consumed even when the item has
    // no row, so the sheet never sees it.
    if (event->type() == QEvent::MouseButtonDblClick && watched == combinationView.sheet) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (const items *entry = entryAt(mouse->position().toPoint()).entry) {
                if (showItem(entry->id))
                    emit jumped(itemView.area);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

Navigator::View &Navigator::viewFor(QObject *area)
{
    // Any object other than the combination area stands for the item view.
    return area == combinationView.area ? combinationView : itemView;
}

int Navigator::currentRow(QScrollArea *view) const
{
    return viewOf(view).current;
}

void Navigator::makeCurrent(QScrollArea *area, int row)
{
    View &view = viewFor(area);
    if (row >= 0 && row < rows(view))
        setCurrent(view, row);
}

void Navigator::copyRow(QScrollArea *area)
{
    const View &view = viewOf(area);
    if (rows(view) == 0)
        return;
    // With no current row, the first row in sight is copied.
    const int row = builtRow(view, view.current >= 0 ? view.current : firstRowInSight(area));
    QGuiApplication::clipboard()->setText(&view == &itemView ? ItemRowText(itemRows[size_t(row)])
                                                             : CombinationRowText(row + 1));
}

// The current row is outlined only while the view shows its focus frame.
void Navigator::showCurrent(View &view)
{
    const auto *area = qobject_cast<ViewScrollArea *>(view.area);
    // The outline shows only while the area is a ViewScrollArea that has focus and shows its cue;
    // otherwise it is cleared.
    const bool shown = view.current >= 0 && area && area->focusCueShown() && area->hasFocus();
    view.sheet->setFocusRow(
        shown ? QRect(0, view.current * view.rowHeight, view.sheet->width(), view.rowHeight)
              : QRect());
}

// Scrolls only as far as the row, its icons included, needs to be in sight;
// the view stays where it is across.
void Navigator::setCurrent(View &view, int row)
{
    view.current = row;
    QScrollBar *bar = view.area->verticalScrollBar();
    const int top = row * view.rowHeight;
    const int page = view.area->viewport()->height();
    // If the row's reach falls below the page, the view scrolls so that the reach ends at the
    // bottom. If its top is above the page, it scrolls so that the top is first. When the page is
    // shorter than RowReach, the second check wins and the row's top stays in sight.
    if (top + RowReach > bar->value() + page)
        bar->setValue(top + RowReach - page);
    if (top < bar->value())
        bar->setValue(top);
    showCurrent(view);
}

bool Navigator::rowKey(View &view, QKeyEvent *event)
{
    // The return value says whether the key was used. An empty view leaves every key to the scroll
    // area.
    const int count = rows(view);
    if (count == 0)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The Menu key alone or Shift+F10 opens the row's menu.
    const bool menuKey = (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                         (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    // A modifier alone chooses nothing: Ctrl+C before any other key copies
    // the row in sight.
    switch (event->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return false;
    default:
        break;
    }
    // Before any key the first row in sight (the first whose top is in
    // sight, where find starts too) becomes current: the first key shows
    // where the keys start rather than moving off it at once.
    const bool chosen = view.current >= 0;
    // With no current row, the arrow and page keys only make the first row in sight current: if
    // row 12 is first in sight, Down makes row 12 current without moving. Home and End still go to
    // the ends.
    if (!chosen)
        view.current = firstRowInSight(view.area);
    if (menuKey) {
        openMenuAtCurrentRow(view.area);
        return true;
    }
    // Ctrl changes nothing for the row keys, as for the scrolling keys.
    if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier) {
        showCurrent(view);
        return false;
    }
    // A page is as many whole rows as fit, at least one: a 410-pixel viewport with 40-pixel rows
    // gives 10.
    const int page = std::max(1, view.area->viewport()->height() / view.rowHeight);
    int row = view.current;
    switch (event->key()) {
    case Qt::Key_Up:
        row -= chosen ? 1 : 0;
        break;
    case Qt::Key_Down:
        row += chosen ? 1 : 0;
        break;
    case Qt::Key_PageUp:
        row -= chosen ? page : 0;
        break;
    case Qt::Key_PageDown:
        row += chosen ? page : 0;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = count - 1;
        break;
    default:
        showCurrent(view);
        return false;
    }
    if (auto *area = qobject_cast<ViewScrollArea *>(view.area))
        area->showFocusCue();
    // Moves past either end stop at the first or the last row.
    setCurrent(view, std::clamp(row, 0, count - 1));
    return true;
}

void Navigator::openMenuAtCurrentRow(QScrollArea *area)
{
    View &view = viewFor(area);
    if (rows(view) == 0)
        return;
    if (auto *scrollArea = qobject_cast<ViewScrollArea *>(area))
        scrollArea->showFocusCue();
    setCurrent(view, view.current >= 0 ? view.current : firstRowInSight(area));
    // At the start of the row's text, as far left as the view is scrolled.
    const QPoint point(area->horizontalScrollBar()->value() + 10,
                       view.current * view.rowHeight + view.rowHeight / 2);
    QMenu *menu = menuAt(area, point, area->window());
    menu->exec(view.sheet->mapToGlobal(point));
    delete menu;
}

int Navigator::firstRowInSight(QScrollArea *area) const
{
    const View &view = viewOf(area);
    const int top = view.area->verticalScrollBar()->value();
    // The row count is rounded up so that a row whose top is scrolled off is skipped. With rows 40
    // high, scroll 50 gives row 2 and scroll 40 gives row 1. An empty view gives 0.
    const int row = (top + view.rowHeight - 1) / view.rowHeight;
    return std::clamp(row, 0, std::max(0, rows(view) - 1));
}
