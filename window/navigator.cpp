#include "navigator.h"

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "control_sheet.h"
#include "definitions.h"
#include "timage.h"
#include "tlabel.h"
#include "translation.h"
#include "windows1251.h"

namespace {

// An icon reaches this far below its row's top; a row is shown whole when
// all of it is in sight.
constexpr int RowReach = 10 + TImage::Size;

bool IsDefined(int32_t id)
{
    return id >= 1 && id <= MaxItemId && !itemTable[id].name.empty();
}

int LastCombination()
{
    return std::min<int32_t>(currentIndex, MaxCombinations);
}

// A text as a menu item shows it: its start only, no mnemonics, no column
// for a shortcut.
QString MenuText(QString text)
{
    if (text.size() > Navigator::MaxMenuTextLength)
        text = text.left(Navigator::MaxMenuTextLength) + u'\u2026';
    text.replace(u'&', QStringLiteral("&&"));
    text.replace(u'\t', u' ');
    return text;
}

} // namespace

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
}

void Navigator::offerInEveryMenu(QAction *action)
{
    menuActions.push_back(action);
}

Navigator::Place Navigator::place() const
{
    Place here;
    const int itemTop = itemView.area->verticalScrollBar()->value();
    const int itemRow = itemTop / ItemRowHeight;
    here.itemLeft = itemView.area->horizontalScrollBar()->value();
    if (itemRow < rows(itemView)) {
        here.topItem = itemRows[size_t(itemRow)];
        here.itemOffset = itemTop % ItemRowHeight;
    }
    const int combinationTop = combinationView.area->verticalScrollBar()->value();
    const int n = combinationTop / CombinationRowHeight + 1;
    here.combinationLeft = combinationView.area->horizontalScrollBar()->value();
    if (n <= rows(combinationView)) {
        here.topCombination = n;
        here.combinationOffset = combinationTop % CombinationRowHeight;
        here.combinationId = combiTable[n].id;
        for (int m = 1; m <= n; ++m)
            here.combinationOccurrence += combiTable[m].id == here.combinationId;
    }
    return here;
}

void Navigator::restorePlace(const Place &here)
{
    itemView.area->horizontalScrollBar()->setValue(here.itemLeft);
    combinationView.area->horizontalScrollBar()->setValue(here.combinationLeft);
    const int itemCount = rows(itemView);
    if (here.topItem != 0 && itemCount > 0) {
        const auto next = std::lower_bound(itemRows.begin(), itemRows.end(), here.topItem);
        const int row = next == itemRows.end() ? itemCount - 1 : int(next - itemRows.begin());
        const int offset = next != itemRows.end() && *next == here.topItem ? here.itemOffset : 0;
        itemView.area->verticalScrollBar()->setValue(row * ItemRowHeight + offset);
    }
    const int combinationCount = rows(combinationView);
    if (here.topCombination != 0 && combinationCount > 0) {
        int found = 0;
        for (int n = 1, seen = 0; n <= combinationCount && !found; ++n)
            if (combiTable[n].id == here.combinationId && ++seen == here.combinationOccurrence)
                found = n;
        const int n = found ? found : std::min(here.topCombination, combinationCount);
        combinationView.area->verticalScrollBar()->setValue((n - 1) * CombinationRowHeight +
                                                            (found ? here.combinationOffset : 0));
    }
}

void Navigator::rowsRebuilt()
{
    // The old sheets are gone, and their filter with them.
    itemView.sheet = static_cast<ControlSheet *>(itemView.area->widget());
    combinationView.sheet = static_cast<ControlSheet *>(combinationView.area->widget());
    combinationView.sheet->installEventFilter(this);
    reference.reset();
    itemRows.clear();
    rowOfItem.clear();
    combinationRows = 0;
    rowsIndexed = false;
}

QString Navigator::ItemCaption(int32_t id)
{
    if (!IsDefined(id))
        return Translated("Navigator", "id=%1: no such item").arg(id);
    return QStringLiteral("%1 (id=%2)").arg(FromWindows1251(itemTable[id].name)).arg(id);
}

QString Navigator::CombinationCaption(int n)
{
    const std::string &id = combiTable[n].id;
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
    if (rowsIndexed)
        return;
    rowOfItem.assign(MaxItemId + 1, -1);
    for (int32_t id = 1; id <= MaxItemId; ++id) {
        if (itemTable[id].label) {
            rowOfItem[size_t(id)] = int(itemRows.size());
            itemRows.push_back(id);
        }
    }
    const int last = LastCombination();
    while (combinationRows < last && combiTable[combinationRows + 1].label)
        ++combinationRows;
    rowsIndexed = true;
}

const Navigator::View &Navigator::viewOf(QScrollArea *area) const
{
    return area == combinationView.area ? combinationView : itemView;
}

int Navigator::rows(const View &view) const
{
    indexRows();
    return &view == &itemView ? int(itemRows.size()) : combinationRows;
}

int Navigator::rowCount(QScrollArea *view) const
{
    return rows(viewOf(view));
}

int32_t Navigator::itemOfRow(int row) const
{
    indexRows();
    return itemRows[size_t(row)];
}

int Navigator::rowAt(const View &view, const QPoint &point) const
{
    if (point.y() < 0 || point.x() < 0)
        return -1;
    const int row = point.y() / view.rowHeight;
    return row < rows(view) ? row : -1;
}

int32_t Navigator::itemAt(const QPoint &point) const
{
    const int row = rowAt(itemView, point);
    return row < 0 ? 0 : itemRows[size_t(row)];
}

int Navigator::combinationAt(const QPoint &point) const
{
    return rowAt(combinationView, point) + 1;
}

const items *Navigator::entryAt(const QPoint &point) const
{
    const int n = combinationAt(point);
    if (n == 0)
        return nullptr;
    // Icons overlap their right neighbours, which are drawn above them.
    const combis &combination = combiTable[n];
    const items *found = nullptr;
    for (const items(*entries)[EntryPositions] : {&combination.gen, &combination.req})
        for (int p = 1; p < EntryPositions; ++p)
            if ((*entries)[p].image && (*entries)[p].image->geometry().contains(point))
                found = &(*entries)[p];
    return found;
}

void Navigator::addUses(QMenu *menu, int32_t item)
{
    const CrossReference &uses = crossReference();
    indexRows();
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
            connect(action, &QAction::triggered, this, [this, n] {
                if (showCombination(n))
                    emit jumped(combinationView.area);
            });
        }
    };
    addList(Translated("Navigator", "How to get"), uses.producers(item));
    addList(Translated("Navigator", "Where used"), uses.consumers(item));
}

QMenu *Navigator::menuAt(QScrollArea *view, const QPoint &point, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    int32_t item = 0;
    bool fromCombination = false;
    if (view == itemView.area) {
        item = itemAt(point);
    } else if (const items *entry = entryAt(point)) {
        item = entry->id;
        fromCombination = true;
    }
    if (item != 0) {
        menu->addAction(MenuText(ItemCaption(item)))->setEnabled(false);
        menu->addSeparator();
        if (fromCombination) {
            indexRows();
            QAction *show = menu->addAction(Translated("Navigator", "Show item"));
            show->setEnabled(item >= 1 && item <= MaxItemId && rowOfItem[size_t(item)] >= 0);
            connect(show, &QAction::triggered, this, [this, item] {
                if (showItem(item))
                    emit jumped(itemView.area);
            });
        }
        addUses(menu, item);
        menu->addSeparator();
    }
    for (QAction *action : menuActions)
        menu->addAction(action);
    return menu;
}

void Navigator::reveal(const View &view, int row)
{
    ControlSheet *sheet = view.sheet;
    const int top = row * view.rowHeight;
    tabs->setCurrentWidget(view.area->parentWidget());
    clearMark();
    sheet->setMark(QRect(0, top, sheet->width(), view.rowHeight));
    view.area->ensureVisible(0, top + RowReach / 2, 0, RowReach - RowReach / 2);
}

bool Navigator::showItem(int32_t id)
{
    indexRows();
    if (id < 1 || id > MaxItemId || rowOfItem[size_t(id)] < 0)
        return false;
    reveal(itemView, rowOfItem[size_t(id)]);
    emit rowShown(itemView.area);
    return true;
}

bool Navigator::showCombination(int n)
{
    if (n < 1 || n > rows(combinationView))
        return false;
    reveal(combinationView, n - 1);
    emit rowShown(combinationView.area);
    return true;
}

void Navigator::showRow(QScrollArea *view, int row)
{
    reveal(viewOf(view), row);
}

void Navigator::clearMark()
{
    itemView.sheet->clearMark();
    combinationView.sheet->clearMark();
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    // Events come here while the window is being destroyed too: only the
    // pointer is compared until the event is known to be a double-click.
    if (event->type() == QEvent::MouseButtonDblClick && watched == combinationView.sheet) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (const items *entry = entryAt(mouse->position().toPoint())) {
                if (showItem(entry->id))
                    emit jumped(itemView.area);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

int Navigator::firstRowInSight(QScrollArea *area) const
{
    const View &view = viewOf(area);
    const int top = view.area->verticalScrollBar()->value();
    const int row = (top + view.rowHeight - 1) / view.rowHeight;
    return std::clamp(row, 0, std::max(0, rows(view) - 1));
}
