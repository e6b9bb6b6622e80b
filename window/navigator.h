#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "cross_reference.h"

class ControlSheet;
class QAction;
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
    // the rows can keep it: the row at the top of each view (an item by its
    // id; a combination by its id text and which of the rows with that text
    // it is, and by its number) and how far into it, and the horizontal
    // scrolling.
    struct Place {
        int32_t topItem = 0; // 0: the view had no rows
        int itemOffset = 0;
        int itemLeft = 0;
        int topCombination = 0; // 0: the view had no rows
        std::string combinationId;
        int combinationOccurrence = 0;
        int combinationOffset = 0;
        int combinationLeft = 0;
    };
    Place place() const;
    // After rowsRebuilt: the same rows at the top where they still exist,
    // else the nearest (the next item by id, the combination of the same
    // number or the last one).
    void restorePlace(const Place &place);
    // The views' sheets were replaced by new ones, the old destroyed: every
    // index built from them is dropped.
    void rowsRebuilt();

    // "Камень (id=1)", or "id=99: нет такого предмета" for an id that no
    // item file defined.
    static QString ItemCaption(int32_t id);
    // The combination's id text as a menu shows it, "№ n" when it is empty.
    static QString CombinationCaption(int n);

    // What a point of a view's sheet shows: the item of an item row (0 for
    // none), the combination of a combination row (0 for none), and the
    // entry whose icon is under the point in a combination row.
    int32_t itemAt(const QPoint &point) const;
    int combinationAt(const QPoint &point) const;
    const items *entryAt(const QPoint &point) const;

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

signals:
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
    };

    const CrossReference &crossReference();
    void indexRows() const;
    const View &viewOf(QScrollArea *area) const;
    int rows(const View &view) const;
    int rowAt(const View &view, const QPoint &point) const;
    void reveal(const View &view, int row);
    void addUses(QMenu *menu, int32_t item);

    QTabWidget *tabs;
    View itemView;
    View combinationView;
    std::vector<QAction *> menuActions;

    std::optional<CrossReference> reference;
    // Item rows in the order shown, and each item's row: built on first use.
    mutable std::vector<int32_t> itemRows;
    mutable std::vector<int> rowOfItem;
    mutable int combinationRows = 0;
    mutable bool rowsIndexed = false;
};
