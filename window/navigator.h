#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "cross_reference.h"
#include "definition_places.h"

class ControlSheet;
class QAction;
class QKeyEvent;
class QMenu;
class QPoint;
class QScrollArea;
class QTabWidget;
struct items;

// Moving about the two views: which item or combination lies under a point,
// the context menu that tells how an item is made and what uses it, the
// jumps it offers and the one marked row. It reads the tables and the rows
// the window built from them, and builds its indexes only when first asked,
// so that a window that is only looked at costs nothing more.
//
// The context menu, from top to bottom, each part only where it applies:
//   an item's part, for an item row or an entry icon of a combination row:
//     its caption (disabled); on an icon "Show item", the item's place
//     (disabled) and "Open the item's definition"; "How to get" and "Where
//     used";
//   the row's part: for an item row the item's place, for a combination row
//     the combination's caption (disabled) and then its place (disabled,
//     "sys/items.inf:21", left out when the readers noted none): on an icon
//     the "req=" or "gen=" line of its entry, elsewhere the "combi=start"
//     line; "Open in editor" (with a place), "Copy";
//   the actions offered in every menu (find, the problems list).
// Parts are set apart by separators.
//
// A row shown by a jump, by find or for a problem becomes its view's current
// row.
//
// The keys give each view a current row: Up and Down, PageUp and PageDown,
// Home and End (with or without Ctrl) move it and scroll it into sight; the
// Menu key and Shift+F10 open its menu at it; Ctrl+C (FindAndKeys) copies
// it. It is outlined like the focus frame, and only when that is shown.
class Navigator : public QObject {
    Q_OBJECT

public:
    static constexpr int ItemRowHeight = 50;
    static constexpr int CombinationRowHeight = 60;
    // Menus show at most this many characters of a combination's id text.
    static constexpr int MaxMenuTextLength = 80;

    // The views' sheets must be ControlSheets that the window's row builders
    // fill.
    Navigator(QTabWidget *tabs, QScrollArea *itemView, QScrollArea *combinationView,
              QObject *parent = nullptr);

    // `action` ends every context menu, after a separator when the menu
    // names an item; several end it in the order offered.
    void offerInEveryMenu(QAction *action);

    // Where the views stand, by what their rows show, so that a rebuild of
    // the rows can keep it: in each view the row at the top and how far into
    // it, the horizontal scrolling and the current row. A row is kept as an
    // item's id, or as a combination's id text and which of the rows with
    // that text it is (and its number, for when none is left).
    struct RowKey {
        int32_t item = 0;    // 0: no row
        int combination = 0; // 0: no row
        std::string id;
        int occurrence = 0;
    };
    struct ViewPlace {
        RowKey top;
        int offset = 0;
        int left = 0;
        RowKey current;
    };
    struct Place {
        ViewPlace items;
        ViewPlace combinations;
    };
    Place place() const;
    // After rowsRebuilt: the same rows at the top and current where they
    // still exist, else the nearest (the next item by id, the combination of
    // the same number or the last one); in `view` alone, once its rows are
    // built, or in both views.
    void restorePlace(const Place &place, QScrollArea *view = nullptr);
    // The views' sheets were replaced by new ones, the old destroyed: every
    // index and cache built from the tables and the rows is dropped, and
    // the current rows, so that they are built again on next use.
    void rowsRebuilt();

    // Back and forward (Alt+Left, Alt+Right, the mouse's buttons): every
    // jump (showItem, showCombination, a find's run of matches) first notes
    // the tab in front and the place of both views, their current rows
    // included; goBack returns there, goForward to where goBack left.
    void goBack();
    void goForward();
    bool canGoBack() const { return !backStops.empty(); }
    bool canGoForward() const { return !forwardStops.empty(); }

    // "Камень (id=1)", or "id=99: нет такого предмета" for an id that no
    // item file defined.
    static QString ItemCaption(int32_t id);
    // The combination's id text as a menu shows it, "№ n" when it is empty.
    static QString CombinationCaption(int n);

    // An entry's icon in a combination row: its record, its combination,
    // whether it is a requirement (else a product) and its position.
    struct EntrySpot {
        const items *entry = nullptr;
        int combination = 0;
        bool requirement = false;
        int position = 0;
    };
    // What a point of a view's sheet shows: the item of an item row (0 for
    // none), the combination of a combination row (0 for none), and the
    // entry whose icon is under the point in a combination row (none: a
    // null entry).
    int32_t itemAt(const QPoint &point) const;
    int combinationAt(const QPoint &point) const;
    EntrySpot entryAt(const QPoint &point) const;

    // The tooltip of an item row's label at `point`, as rich text: why the
    // row is red, and the description in full where the row does not show
    // it all (cut, or past the view's right edge); "" for none.
    QString itemRowTip(const QPoint &point) const;

    // The context menu for `point` of `view`'s sheet; the caller owns it.
    QMenu *menuAt(QScrollArea *view, const QPoint &point, QWidget *parent = nullptr);

    // Brings a row to the front, scrolled into view and marked, and says so
    // with rowShown; false when the row was never built.
    bool showItem(int32_t id);
    bool showCombination(int n);
    void clearMark();

    // A view's rows as shown, counted from 0: how many the builders made,
    // the item of an item row, the first row whose top is in sight, and
    // bringing one to the front, scrolled into view and marked (as a match
    // of find is shown).
    int rowCount(QScrollArea *view) const;
    int32_t itemOfRow(int row) const;
    int firstRowInSight(QScrollArea *view) const;
    void showRow(QScrollArea *view, int row);

    // Only these rows of the view (as built, in their order), packed, until
    // showAllRows; a jump to a row puts every row back first. The current
    // row stays current where it is among them.
    void showOnlyRows(QScrollArea *view, std::vector<int> builtRows);
    void showAllRows(QScrollArea *view);
    bool someRowsShown(QScrollArea *view) const;
    // Rows as built: how many, and which one a row as shown is. The same as
    // rowCount and the row itself while every row is shown; itemOfRow and
    // showRow take rows as built.
    int builtRowCount(QScrollArea *view) const;
    int builtRowOf(QScrollArea *view, int row) const;

    // The keyboard's current row of a view, -1 before a key chose one.
    int currentRow(QScrollArea *view) const;
    // Makes `row` current, scrolled only as far as it needs to be in sight.
    void makeCurrent(QScrollArea *view, int row);
    // Copies the current row, or before a key chose one the first row in
    // sight, to the clipboard as text (row_actions.h). Nothing without rows.
    void copyRow(QScrollArea *view);
    // Opens the context menu of the current row at that row, as the Menu
    // key does.
    void openMenuAtCurrentRow(QScrollArea *view);

signals:
    // showItem or showCombination is about to bring a row to the front.
    void jumping();
    // showItem or showCombination brought a row of `view` to the front.
    void rowShown(QScrollArea *view);
    // A jump of the user's (menu or double-click) brought `view` to the front.
    void jumped(QScrollArea *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct View {
        QScrollArea *area = nullptr;
        ControlSheet *sheet = nullptr; // the area's content
        int rowHeight = 0;
        int current = -1; // the keyboard's current row
        // While only some rows are shown (find's filter): the rows as built,
        // in their order; rows are then counted among these.
        bool filtered = false;
        std::vector<int> shown;
    };

    const CrossReference &crossReference();
    void indexRows() const;
    void indexRows(const View &view) const;
    const View &viewOf(QScrollArea *area) const;
    RowKey keyOf(const View &view, int row) const;
    // The row of `key`, or the nearest (`exact` false); -1 for none.
    int rowOf(const View &view, const RowKey &key, bool &exact) const;
    int rows(const View &view) const;
    int builtRows(const View &view) const;
    int builtRow(const View &view, int row) const;
    int shownRow(const View &view, int built) const; // -1 when not shown
    int builtRowOf(const View &view, const RowKey &key, bool &exact) const;
    int rowAt(const View &view, const QPoint &point) const;
    void reveal(View &view, int row);
    void addUses(QMenu *menu, int32_t item);
    void addItemPlace(QMenu *menu, int32_t item);
    void addRowPart(QMenu *menu, const View &view, int row, const EntrySpot &entry);
    void addOpenInEditor(QMenu *menu, const QString &text, const LinePlace &place, QWidget *parent);
    View &viewFor(QObject *area);
    bool rowKey(View &view, QKeyEvent *event);
    void setCurrent(View &view, int row);
    void showCurrent(View &view);
    void watch(View &view);

    struct Stop {
        int tab = 0;
        Place place;
    };
    Stop here() const;
    void remember(bool byFind);
    void goTo(const Stop &stop);
    // To the last stop of `from`, the place left kept on `to`.
    void travel(std::vector<Stop> &from, std::vector<Stop> &to);

    QTabWidget *tabs;
    std::vector<Stop> backStops;
    std::vector<Stop> forwardStops;
    // The last jump was a find's match: the next one joins it, so that
    // typing a word and pressing F3 make one step back.
    bool findRun = false;
    View itemView;
    View combinationView;
    std::vector<QAction *> menuActions;

    std::optional<CrossReference> reference;
    // Item rows in the order shown, and each item's row: built on first use.
    mutable std::vector<int32_t> itemRows;
    mutable std::vector<int> rowOfItem;
    mutable int combinationRows = 0;
    mutable bool itemRowsIndexed = false;
    mutable bool combinationRowsIndexed = false;
};
