#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "combinations.h"
#include "control_sheet.h"
#include "definitions.h"
#include "edit_loop.h"
#include "find_and_keys.h"
#include "find_bar.h"
#include "finder.h"
#include "main_window.h"
#include "mod_folder.h"
#include "navigator.h"
#include "timage.h"
#include "tlabel.h"
#include "view_scroll_area.h"
#include "window_fixtures.h"
#include "window_parts.h"

namespace {

constexpr int ItemRows = 30;
constexpr int Combinations = 40;

// The texts of a menu's items, separators left out; a submenu's items
// follow its title, each after "> ".
QStringList Texts(const QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        texts << action->text();
        if (action->menu())
            for (const QString &text : Texts(action->menu()))
                texts << QStringLiteral("> ") + text;
    }
    return texts;
}

// A window on 30 items and 40 combinations, enough to scroll both views.
//   items 1 "Камень", 2 "Ветка", 3 "Лист", 4 to 30 "Item N", "Описание N"
//   combination 1  "топор"    makes 7, needs 1 twice and 2 (stays)
//   combination 2  (no id)    makes 1, needs 3
//   3 to 38        "filler N" makes 10, needs 11
//   39             "двойной"  makes 1 twice, needs 1 once staying, once not
//   40             "костёр"   makes 2, needs 1 (stays) and 99 (no such item)
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDefinitions();
        form = std::make_unique<TForm1>();
        const QString names[] = {QStringLiteral("Камень"), QStringLiteral("Ветка"),
                                 QStringLiteral("Лист")};
        for (int id = 1; id <= ItemRows; ++id) {
            itemTable[id].name =
                Cp1251(id <= 3 ? names[id - 1] : QStringLiteral("Item %1").arg(id));
            itemTable[id].info = Cp1251(QStringLiteral("Описание %1").arg(id));
        }
        Combination({{1, 7}}, {{1, 1}, {2, 1}, {3, 2, 1}}, Cp1251(QStringLiteral("топор")));
        Combination({{1, 1}}, {{1, 3}});
        for (int n = 3; n <= 38; ++n)
            Combination({{1, 10}}, {{1, 11}}, Cp1251(QStringLiteral("filler %1").arg(n)));
        Combination({{1, 1}, {2, 1}}, {{1, 1, 1}, {2, 1}}, Cp1251(QStringLiteral("двойной")));
        Combination({{1, 2}}, {{1, 1, 1}, {2, 99}}, Cp1251(QStringLiteral("костёр")));
        form->BuildItemRows();
        form->BuildCombinationRows();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    Navigator &navigator() const { return *WindowParts(*form).navigator; }
    ControlSheet *items() const { return ItemSheet(*form); }
    ControlSheet *combinations() const { return CombinationSheet(*form); }
    QScrollArea *front() const
    {
        return WindowParts(*form).PageControl1->currentWidget() == WindowParts(*form).TabSheet2
                   ? WindowParts(*form).ScrollBox2
                   : WindowParts(*form).ScrollBox1;
    }
    std::unique_ptr<QMenu> MenuAt(QScrollArea *view, QPoint point) const
    {
        return std::unique_ptr<QMenu>(navigator().menuAt(view, point));
    }

    // The mark of the view in front is row `row`, wholly in sight, and the
    // other view has none.
    void ExpectMarkedInSight(int row) const
    {
        const bool itemsInFront = front() == WindowParts(*form).ScrollBox1;
        ControlSheet *sheet = itemsInFront ? items() : combinations();
        const int height = itemsInFront ? 50 : 60;
        EXPECT_EQ(sheet->mark(), QRect(0, row * height, sheet->width(), height));
        EXPECT_TRUE((itemsInFront ? combinations() : items())->mark().isNull());
        const int scrolled = front()->verticalScrollBar()->value();
        EXPECT_LE(scrolled, row * height);
        EXPECT_GE(scrolled + front()->viewport()->height(), row * height + 115);
    }
    void ExpectNoMark() const
    {
        EXPECT_TRUE(items()->mark().isNull());
        EXPECT_TRUE(combinations()->mark().isNull());
    }

    void Type(const QString &text) const
    {
        for (QChar c : text)
            WindowParts(*form).findAndKeys->findBar()->field()->insert(QString(c));
    }
    // A key as the user presses it, to the window once it is active: a menu
    // just closed hands the activation back a moment later, and until then
    // no widget has the focus and the window's shortcuts do not answer.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        if (QApplication::activeWindow() != form.get()) {
            QApplication::setActiveWindow(form.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        }
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    ModFolder mod;
    std::unique_ptr<TForm1> form;
};

TEST_F(NavigationTest, ItemMenuListsWhatMakesAndUsesTheItemOncePerCombination)
{
    const auto menu = MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 25)); // row of item 1
    const QStringList expected = {
        QStringLiteral("Камень (id=1)"),
        Said("Как получить (2)", "How to get (2)"),
        QStringLiteral("> № 2"),
        QStringLiteral("> двойной"),
        Said("Где используется (3)", "Where used (3)"),
        QStringLiteral("> топор"),
        QStringLiteral("> двойной"),
        Said("> костёр (не расходуется)", "> костёр (not used up)"),
        Said("Копировать", "Copy"), // no place: these tables were filled by hand
        Said("Найти…", "Find…"),
        Said("Проблемы мода…", "Mod problems…"),
    };
    EXPECT_EQ(Texts(menu.get()), expected);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(menu->actions().last(), WindowParts(*form).editLoop->problemsAction());
    EXPECT_EQ(menu->actions().at(menu->actions().size() - 2),
              WindowParts(*form).findAndKeys->findAction());
    EXPECT_EQ(WindowParts(*form).findAndKeys->findAction()->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_F));

    // Item 3 is made by nothing: its empty list cannot be opened.
    const auto leaf = MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 2 * 50 + 49));
    EXPECT_EQ(
        Texts(leaf.get()),
        (QStringList{QStringLiteral("Лист (id=3)"), Said("Как получить (0)", "How to get (0)"),
                     Said("Где используется (1)", "Where used (1)"), QStringLiteral("> № 2"),
                     Said("Копировать", "Copy"), Said("Найти…", "Find…"),
                     Said("Проблемы мода…", "Mod problems…")}));
    EXPECT_FALSE(FindMenuItem(leaf.get(), Said("Как получить (0)", "How to get (0)"))->isEnabled());
}

TEST_F(NavigationTest, CombinationMenuNamesTheItemOfTheIconUnderThePointer)
{
    const int row40 = 39 * 60;
    struct Case {
        QPoint point;
        QStringList texts;
        bool showEnabled;
    } cases[] = {
        {{170, row40 + 20}, // the product, item 2
         {QStringLiteral("Ветка (id=2)"), Said("Показать предмет", "Show item"),
          Said("Как получить (1)", "How to get (1)"), QStringLiteral("> костёр"),
          Said("Где используется (1)", "Where used (1)"),
          Said("> топор (не расходуется)", "> топор (not used up)"), QStringLiteral("костёр"),
          Said("Копировать", "Copy"), Said("Найти…", "Find…"),
          Said("Проблемы мода…", "Mod problems…")},
         true},
        {{370, row40 + 20}, // over both requirement icons: the later one, item 99, is on top
         {Said("id=99: нет такого предмета", "id=99: no such item"),
          Said("Показать предмет", "Show item"), Said("Как получить (0)", "How to get (0)"),
          Said("Где используется (1)", "Where used (1)"), QStringLiteral("> костёр"),
          QStringLiteral("костёр"), Said("Копировать", "Copy"), Said("Найти…", "Find…"),
          Said("Проблемы мода…", "Mod problems…")},
         false},
    };
    for (const Case &c : cases) {
        const auto menu = MenuAt(WindowParts(*form).ScrollBox2, c.point);
        EXPECT_EQ(Texts(menu.get()), c.texts);
        EXPECT_EQ(FindMenuItem(menu.get(), Said("Показать предмет", "Show item"))->isEnabled(),
                  c.showEnabled);
    }
    // Where no item is, the row's part; below the rows only find.
    EXPECT_EQ(Texts(MenuAt(WindowParts(*form).ScrollBox2, QPoint(20, row40 + 20)).get()),
              (QStringList{QStringLiteral("костёр"), Said("Копировать", "Copy"),
                           Said("Найти…", "Find…"), Said("Проблемы мода…", "Mod problems…")}));
    EXPECT_EQ(
        Texts(MenuAt(WindowParts(*form).ScrollBox2, QPoint(170, Combinations * 60 + 5)).get()),
        (QStringList{Said("Найти…", "Find…"), Said("Проблемы мода…", "Mod problems…")}));
    EXPECT_EQ(Texts(MenuAt(WindowParts(*form).ScrollBox1, QPoint(10, ItemRows * 50 + 10)).get()),
              (QStringList{Said("Найти…", "Find…"), Said("Проблемы мода…", "Mod problems…")}));
}

// What the indexes cost, and that they wait for their first use, is shown
// by bench_window's figures.
TEST_F(NavigationTest, TheFindBarIsMadeAtTheFirstCtrlF)
{
    EXPECT_EQ(WindowParts(*form).findAndKeys->findArea(), nullptr);
    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(WindowParts(*form).findAndKeys->findArea(), nullptr);
    EXPECT_TRUE(WindowParts(*form).findAndKeys->findArea()->isVisible());
}

TEST_F(NavigationTest, JumpsSwitchTabScrollAndMarkUntilTheNextJumpOrEsc)
{
    const auto menu = MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 25));
    FindMenuItem(menu.get(), Said("костёр (не расходуется)", "костёр (not used up)"))->trigger();
    EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet2);
    EXPECT_GT(WindowParts(*form).ScrollBox2->verticalScrollBar()->value(), 0);
    ExpectMarkedInSight(39);
    EXPECT_EQ(QApplication::focusWidget(), WindowParts(*form).ScrollBox2);

    // Back: the product of that combination, item 2, in the item view.
    const auto back = MenuAt(WindowParts(*form).ScrollBox2, QPoint(170, 39 * 60 + 20));
    FindMenuItem(back.get(), Said("Показать предмет", "Show item"))->trigger();
    EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet1);
    ExpectMarkedInSight(1);
    EXPECT_EQ(QApplication::focusWidget(), WindowParts(*form).ScrollBox1);

    Key(Qt::Key_Escape);
    ExpectNoMark();
    EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet1);
}

// The sheet paints the mark under the row's controls, and nowhere else.
// Where it is looked for follows the rows and the screen's scale.
TEST_F(NavigationTest, TheMarkIsPaintedBehindItsRow)
{
    // Above the icon of each row: only the row's background is there.
    const auto spot = [this](int row) {
        const QRect icon = itemTable[row + 1].image->geometry();
        return QPoint(icon.center().x(), row * Navigator::ItemRowHeight + 5);
    };
    const auto paintedAt = [this](QPoint point) {
        const QImage image = items()->grab().toImage();
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(int((point.x() + 0.5) * ratio), int((point.y() + 0.5) * ratio));
    };
    ASSERT_LT(spot(1).y(), itemTable[2].image->geometry().top());
    const QColor background = paintedAt(spot(1));
    ASSERT_TRUE(navigator().showItem(2));
    EXPECT_NE(paintedAt(spot(1)), background);
    EXPECT_EQ(paintedAt(spot(0)), background);
    EXPECT_EQ(paintedAt(spot(2)), background);
    Key(Qt::Key_Escape);
    EXPECT_EQ(paintedAt(spot(1)), background);
}

// A double-click on an icon in "Комбинации" brings its item's row to the
// front, scrolled into sight from wherever the item view was, and marked.
TEST_F(NavigationTest, DoubleClickOnACombinationIconShowsItsItem)
{
    QScrollBar *itemBar = WindowParts(*form).ScrollBox1->verticalScrollBar();
    const struct {
        const char *icon;
        int combination;
        int x;
        int itemRow;
        int itemScroll; // where the item view was
    } cases[] = {
        {"the product of 40, item 2", 40, 170, 1, itemBar->maximum()},
        {"the requirement of 38, item 11", 38, 320, 10, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.icon);
        WindowParts(*form).PageControl1->setCurrentWidget(WindowParts(*form).TabSheet1);
        itemBar->setValue(c.itemScroll);
        const int top = c.itemRow * Navigator::ItemRowHeight;
        ASSERT_FALSE(itemBar->value() <= top &&
                     itemBar->value() + WindowParts(*form).ScrollBox1->viewport()->height() >=
                         top + 115)
            << "the row is in sight already: the jump would prove nothing";
        WindowParts(*form).PageControl1->setCurrentWidget(WindowParts(*form).TabSheet2);
        const int row = (c.combination - 1) * Navigator::CombinationRowHeight;
        WindowParts(*form).ScrollBox2->verticalScrollBar()->setValue(row);
        QTest::mouseDClick(combinations(), Qt::LeftButton, {}, QPoint(c.x, row + 20));
        EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet1);
        ExpectMarkedInSight(c.itemRow);
        EXPECT_EQ(QApplication::focusWidget(), WindowParts(*form).ScrollBox1);
    }

    // An icon of an item no file defines goes nowhere; neither does a label.
    WindowParts(*form).PageControl1->setCurrentWidget(WindowParts(*form).TabSheet2);
    QTest::mouseDClick(combinations(), Qt::LeftButton, {}, QPoint(370, 39 * 60 + 20));
    QTest::mouseDClick(combinations(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet2);
}

TEST_F(NavigationTest, RightClickOpensTheMenuAndItsJumpMarksTheRow)
{
    WindowParts(*form).ScrollBox1->verticalScrollBar()->setValue(0);
    QStringList seen;
    QTimer answer; // dies with the test, should no menu open
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup)
            return;
        seen = Texts(popup);
        if (QAction *made = SearchMenu(popup, QStringLiteral("двойной")))
            made->trigger();
        popup->close();
    });
    answer.start(50);
    const QPoint point(300, 25);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, items()->mapToGlobal(point));
    QApplication::sendEvent(items(), &event);
    ASSERT_FALSE(seen.isEmpty()) << "no menu opened";
    EXPECT_EQ(seen.first(), QStringLiteral("Камень (id=1)"));
    EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet2);
    ExpectMarkedInSight(38);
}

TEST_F(NavigationTest, FindInItemsByIdNameAndDescriptionIgnoringCase)
{
    struct Case {
        QString text;
        int row; // -1: not found
    } cases[] = {
        {QStringLiteral("камень"), 0},       {QStringLiteral("КАМ"), 0},
        {QStringLiteral("вЕтКа"), 1},        {QStringLiteral("id=12"), 11},
        {QStringLiteral("12"), 11},          {QStringLiteral("ОПИСАНИЕ 25"), 24},
        {QStringLiteral("item 30"), 29},     {QStringLiteral("1камень"), -1}, // across two fields
        {Said("нет такого", "no such"), -1},
    };
    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(WindowParts(*form).findAndKeys->findArea()->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), WindowParts(*form).findAndKeys->findBar()->field());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        WindowParts(*form).findAndKeys->findBar()->field()->clear();
        WindowParts(*form).ScrollBox1->verticalScrollBar()->setValue(0);
        WindowParts(*form).findAndKeys->finder()->forgetMatch();
        Type(c.text);
        EXPECT_EQ(WindowParts(*form).findAndKeys->findBar()->notFoundShown(), c.row < 0);
        if (c.row >= 0)
            ExpectMarkedInSight(c.row);
        else
            ExpectNoMark();
    }
}

TEST_F(NavigationTest, FindNextAndPreviousWrapAround)
{
    Key(Qt::Key_F, Qt::ControlModifier);
    Type(QStringLiteral("item 2")); // items 20 to 29: rows 19 to 28
    ExpectMarkedInSight(19);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row;
    } steps[] = {
        {Qt::Key_F3, Qt::NoModifier, 20},     {Qt::Key_F3, Qt::ShiftModifier, 19},
        {Qt::Key_F3, Qt::ShiftModifier, 28},  {Qt::Key_Return, Qt::NoModifier, 19},
        {Qt::Key_Return, Qt::NoModifier, 20},
    };
    for (const auto &step : steps) {
        Key(step.key, step.modifiers);
        ExpectMarkedInSight(step.row);
    }
    for (int i = 0; i < 8; ++i)
        Key(Qt::Key_F3);
    ExpectMarkedInSight(28);
    Key(Qt::Key_F3);
    ExpectMarkedInSight(19);
    // With the focus in the view, F3 still goes on.
    WindowParts(*form).ScrollBox1->setFocus();
    Key(Qt::Key_F3);
    ExpectMarkedInSight(20);
}

TEST_F(NavigationTest, FindInCombinationsByIdTextAndEntriesNames)
{
    Key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet2);
    Key(Qt::Key_F, Qt::ControlModifier);
    Type(QStringLiteral("ВЕТКА")); // item 2: needed by 1, made by 40
    ExpectMarkedInSight(0);
    Key(Qt::Key_F3);
    ExpectMarkedInSight(39);
    Key(Qt::Key_F3);
    ExpectMarkedInSight(0);
    WindowParts(*form).findAndKeys->findBar()->field()->clear();
    ExpectNoMark();
    Type(QStringLiteral("двойн"));
    ExpectMarkedInSight(38);
    WindowParts(*form).findAndKeys->findBar()->field()->clear();
    Type(QStringLiteral("описание")); // descriptions are not in this view
    EXPECT_TRUE(WindowParts(*form).findAndKeys->findBar()->notFoundShown());
    ExpectNoMark();
}

TEST_F(NavigationTest, NotFoundThenEscLeavesTheWindowAsBefore)
{
    const QSize tabs = WindowParts(*form).PageControl1->size();
    Key(Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_LT(WindowParts(*form).PageControl1->height(), tabs.height());
    Type(QStringLiteral("камень"));
    ExpectMarkedInSight(0);
    Type(QStringLiteral("zz"));
    EXPECT_TRUE(WindowParts(*form).findAndKeys->findBar()->notFoundShown());
    ExpectNoMark();
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_FALSE(WindowParts(*form).findAndKeys->findBar()->notFoundShown());
    ExpectMarkedInSight(0);

    Key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(WindowParts(*form).findAndKeys->findArea()->isVisible());
    ExpectNoMark();
    EXPECT_EQ(QApplication::focusWidget(), WindowParts(*form).ScrollBox1);
    EXPECT_EQ(WindowParts(*form).PageControl1->size(), tabs);
    // F3 with the bar closed finds nothing.
    Key(Qt::Key_F3);
    ExpectNoMark();
    // Opened again, it finds its text again, selected to be typed over.
    Key(Qt::Key_F, Qt::ControlModifier);
    ExpectMarkedInSight(0);
    EXPECT_EQ(WindowParts(*form).findAndKeys->findBar()->field()->selectedText(),
              QStringLiteral("камень"));
}

// The rows' keys move a current row and scroll only as far as it needs to
// be wholly in sight, icons included; the first key makes the first row
// whose top is in sight current. Ctrl changes nothing.
TEST_F(NavigationTest, KeysMoveTheCurrentRowAndKeepItInSight)
{
    auto *view = static_cast<ViewScrollArea *>(WindowParts(*form).ScrollBox1);
    EXPECT_EQ(QApplication::focusWidget(), view);
    QScrollBar *bar = view->verticalScrollBar();
    const int page = view->viewport()->height();
    const int pageRows = page / Navigator::ItemRowHeight;
    ASSERT_GT(bar->maximum(), page);
    ASSERT_GE(pageRows, 3);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int scrolled;
    } steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 0, 0}, // the first key: the row in sight
        {Qt::Key_Down, Qt::NoModifier, 1, 0},
        {Qt::Key_Down, Qt::ControlModifier, 2, 0},
        {Qt::Key_Up, Qt::NoModifier, 1, 0},
        {Qt::Key_Up, Qt::NoModifier, 0, 0},
        {Qt::Key_Up, Qt::NoModifier, 0, 0}, // stays at the first
        {Qt::Key_PageDown, Qt::NoModifier, pageRows, pageRows * 50 + 115 - page},
        {Qt::Key_End, Qt::NoModifier, ItemRows - 1, bar->maximum()},
        {Qt::Key_Down, Qt::NoModifier, ItemRows - 1, bar->maximum()}, // stays at the last
        {Qt::Key_Up, Qt::NoModifier, ItemRows - 2, bar->maximum()},   // still in sight
        {Qt::Key_PageUp, Qt::ControlModifier, ItemRows - 2 - pageRows,
         (ItemRows - 2 - pageRows) * 50},
        {Qt::Key_Home, Qt::ControlModifier, 0, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 0, 0},
        {Qt::Key_End, Qt::ControlModifier, ItemRows - 1, bar->maximum()},
        {Qt::Key_Home, Qt::NoModifier, 0, 0},
    };
    for (const auto &step : steps) {
        Key(step.key, step.modifiers);
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        EXPECT_EQ(navigator().currentRow(view), step.row);
        EXPECT_EQ(bar->value(), step.scrolled);
        EXPECT_EQ(items()->focusRow(), QRect(0, step.row * 50, items()->width(), 50));
    }

    // In the other view, from where it was scrolled to: its first row whose
    // top is in sight.
    Key(Qt::Key_Tab, Qt::ControlModifier);
    WindowParts(*form).ScrollBox2->verticalScrollBar()->setValue(5 * 60 + 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(navigator().currentRow(WindowParts(*form).ScrollBox2), 6);
    EXPECT_EQ(combinations()->focusRow(), QRect(0, 6 * 60, combinations()->width(), 60));
    Key(Qt::Key_End);
    EXPECT_EQ(navigator().currentRow(WindowParts(*form).ScrollBox2), Combinations - 1);
    EXPECT_EQ(WindowParts(*form).ScrollBox2->verticalScrollBar()->value(),
              WindowParts(*form).ScrollBox2->verticalScrollBar()->maximum());
    // Each view keeps its own.
    EXPECT_EQ(navigator().currentRow(view), 0);
}

// Like the focus frame, the current row shows only once a key was pressed
// in the view, and only while the view has the focus: a window only looked
// at is drawn as before.
TEST_F(NavigationTest, TheCurrentRowWaitsForAKeyAndFollowsTheFocus)
{
    auto *view = static_cast<ViewScrollArea *>(WindowParts(*form).ScrollBox1);
    const QImage before = items()->grab().toImage();
    WindowParts(*form).ScrollBox1->verticalScrollBar()->setValue(120); // by the mouse
    WindowParts(*form).ScrollBox1->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(view->focusCueShown());
    EXPECT_EQ(navigator().currentRow(view), -1);
    EXPECT_TRUE(items()->focusRow().isNull());
    EXPECT_EQ(items()->grab().toImage(), before);

    Key(Qt::Key_Down);
    EXPECT_TRUE(view->focusCueShown());
    const QRect row0(0, 0, items()->width(), 50);
    EXPECT_EQ(items()->focusRow(), row0);
    EXPECT_NE(items()->grab().toImage(), before);

    Key(Qt::Key_F, Qt::ControlModifier); // the focus goes to the find field
    EXPECT_TRUE(items()->focusRow().isNull());
    Key(Qt::Key_Escape); // and back
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(items()->focusRow(), row0);

    // Other keys choose the row too, without moving it.
    WindowParts(*form).ScrollBox2->setFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(navigator().currentRow(WindowParts(*form).ScrollBox2), 0);
}

// The Menu key and Shift+F10, and the context-menu event X11 makes of the
// Menu key, open the current row's menu at that row, not in the middle of
// the view.
TEST_F(NavigationTest, TheMenuKeyOpensTheCurrentRowsMenuAtTheRow)
{
    struct Seen {
        QStringList texts;
        QPoint at;
    };
    const auto opened = [](const std::function<void()> &open) {
        Seen seen;
        QTimer answer; // dies with the test, should no menu open
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&seen] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!popup)
                return;
            seen = {Texts(popup), popup->pos()};
            popup->close();
        });
        answer.start(50);
        open();
        return seen;
    };
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down); // row 2, item 3
    const QPoint itemRow = items()->mapToGlobal(QPoint(10, 2 * 50 + 25));
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"Menu", [this] { Key(Qt::Key_Menu); }},
        {"Shift+F10", [this] { Key(Qt::Key_F10, Qt::ShiftModifier); }},
        {"the keyboard's context-menu event",
         [this] {
             const QPoint middle = WindowParts(*form).ScrollBox1->rect().center();
             QContextMenuEvent event(QContextMenuEvent::Keyboard, middle,
                                     WindowParts(*form).ScrollBox1->mapToGlobal(middle));
             QApplication::sendEvent(WindowParts(*form).ScrollBox1, &event);
         }},
    };
    for (const auto &[way, open] : ways) {
        SCOPED_TRACE(way);
        const Seen seen = opened(open);
        ASSERT_FALSE(seen.texts.isEmpty()) << "no menu opened";
        EXPECT_EQ(seen.texts.first(), QStringLiteral("Лист (id=3)"));
        EXPECT_EQ(seen.at, itemRow);
    }

    // A combination row's menu is the row's part, at the row.
    Key(Qt::Key_Tab, Qt::ControlModifier);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down); // row 1, combination 2
    const Seen seen = opened([this] { Key(Qt::Key_Menu); });
    EXPECT_EQ(seen.texts,
              (QStringList{QStringLiteral("№ 2"), Said("Копировать", "Copy"),
                           Said("Найти…", "Find…"), Said("Проблемы мода…", "Mod problems…")}));
    EXPECT_EQ(seen.at, combinations()->mapToGlobal(QPoint(10, 60 + 30)));
}

// Ctrl+C copies the current row, or before a key the first row in sight;
// in the find field, its own selection.
TEST_F(NavigationTest, CtrlCCopiesTheCurrentRowOfTheViewInFront)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    WindowParts(*form).ScrollBox1->verticalScrollBar()->setValue(2 * 50);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("3\tЛист\tОписание 3"));
    EXPECT_EQ(navigator().currentRow(WindowParts(*form).ScrollBox1), -1)
        << "copying chooses no row";
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("4\tItem 4\tОписание 4"));

    Key(Qt::Key_Tab, Qt::ControlModifier);
    Key(Qt::Key_End);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(),
              Said("костёр\t1 × Ветка (id=2)\t1 × Камень (id=1) (не расходуется); "
                   "1 × id=99: нет такого предмета",
                   "костёр\t1 × Ветка (id=2)\t1 × Камень (id=1) (not used up); "
                   "1 × id=99: no such item"));

    Key(Qt::Key_F, Qt::ControlModifier);
    Type(QStringLiteral("ветк"));
    WindowParts(*form).findAndKeys->findBar()->field()->selectAll();
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("ветк"));
}

// A row shown by find, by a jump or for a problem becomes its view's
// current row: the keys, Ctrl+C and the Menu key go on from it.
TEST_F(NavigationTest, ARowShownBecomesTheCurrentRow)
{
    const auto firstMenuText = [](const std::function<void()> &open) {
        QString first;
        QTimer answer; // dies with the test, should no menu open
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&first] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                first = Texts(popup).value(0);
                popup->close();
            }
        });
        answer.start(50);
        open();
        return first;
    };
    const auto choose = [this](QScrollArea *view, QPoint point, const QString &text) {
        const auto menu = MenuAt(view, point);
        FindMenuItem(menu.get(), text)->trigger();
    };
    const struct {
        const char *how;
        std::function<void()> show;
        int from; // the tab in front before: 0 items, 1 combinations
        int tab;  // and after
        int row;
        QString copied; // how the row's text begins
        QString caption;
    } cases[] = {
        {"find",
         [this] {
             Key(Qt::Key_F, Qt::ControlModifier);
             Type(QStringLiteral("лист"));
             Key(Qt::Key_Escape);
         },
         0, 0, 2, QStringLiteral("3\tЛист\t"), QStringLiteral("Лист (id=3)")},
        {"where used",
         [&] { choose(WindowParts(*form).ScrollBox1, QPoint(300, 25), QStringLiteral("двойной")); },
         0, 1, 38, QStringLiteral("двойной\t"), QStringLiteral("двойной")},
        {"how to get",
         [&] { choose(WindowParts(*form).ScrollBox1, QPoint(300, 25), QStringLiteral("№ 2")); }, 0,
         1, 1, QStringLiteral("\t1 × Камень (id=1)"), QStringLiteral("№ 2")},
        {"show item",
         [&] {
             choose(WindowParts(*form).ScrollBox2, QPoint(170, 39 * 60 + 20),
                    Said("Показать предмет", "Show item"));
         },
         1, 0, 1, QStringLiteral("2\tВетка\t"), QStringLiteral("Ветка (id=2)")},
        {"a problem's row", [this] { navigator().showItem(25); }, 1, 0, 24,
         QStringLiteral("25\tItem 25\t"), QStringLiteral("Item 25 (id=25)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        WindowParts(*form).PageControl1->setCurrentIndex(c.from);
        c.show();
        ASSERT_EQ(WindowParts(*form).PageControl1->currentIndex(), c.tab);
        QScrollArea *view = front();
        view->setFocus();
        EXPECT_EQ(navigator().currentRow(view), c.row);
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(c.copied))
            << QGuiApplication::clipboard()->text().toStdString();
        EXPECT_EQ(firstMenuText([this] { Key(Qt::Key_Menu); }), c.caption);
        // The keys go on from it.
        Key(Qt::Key_Down);
        EXPECT_EQ(navigator().currentRow(view), c.row + 1);
    }
}

// Rows built anew into fresh sheets, as a reload does: rowsRebuilt drops
// what was built from the old ones, the current rows included.
TEST_F(NavigationTest, RowsRebuiltLetsRowsBuiltAnewBeFoundAndMovedIn)
{
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    ASSERT_EQ(navigator().currentRow(WindowParts(*form).ScrollBox1), 1);
    ASSERT_EQ(navigator().rowCount(WindowParts(*form).ScrollBox1), ItemRows);
    ASSERT_NE(MenuAt(WindowParts(*form).ScrollBox2, QPoint(20, 20)),
              nullptr); // the cross-reference is built

    ResetDefinitions();
    itemTable[7].name = Cp1251(QStringLiteral("Верёвка"));
    itemTable[8].name = "Rope";
    Combination({{1, 8}}, {{1, 7}}, "rope");
    WindowParts(*form).ScrollBox1->setWidget(new ControlSheet);
    WindowParts(*form).ScrollBox2->setWidget(new ControlSheet);
    form->BuildItemRows();
    form->BuildCombinationRows();
    navigator().rowsRebuilt();

    EXPECT_EQ(navigator().currentRow(WindowParts(*form).ScrollBox1), -1);
    EXPECT_EQ(navigator().rowCount(WindowParts(*form).ScrollBox1), 2);
    EXPECT_EQ(navigator().rowCount(WindowParts(*form).ScrollBox2), 1);
    EXPECT_EQ(
        Texts(MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 75)).get()),
        (QStringList{QStringLiteral("Rope (id=8)"), Said("Как получить (1)", "How to get (1)"),
                     QStringLiteral("> rope"), Said("Где используется (0)", "Where used (0)"),
                     Said("Копировать", "Copy"), Said("Найти…", "Find…"),
                     Said("Проблемы мода…", "Mod problems…")}));
    Key(Qt::Key_End);
    EXPECT_EQ(navigator().currentRow(WindowParts(*form).ScrollBox1), 1);
    EXPECT_EQ(items()->focusRow(), QRect(0, 50, items()->width(), 50));
    // A double-click in the new combination sheet still jumps.
    WindowParts(*form).PageControl1->setCurrentWidget(WindowParts(*form).TabSheet2);
    QTest::mouseDClick(combinations(), Qt::LeftButton, {}, QPoint(170, 20));
    EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet1);
    ExpectMarkedInSight(1);
}

// The find field lies outside the tab control, which takes its keys only
// from inside: the keys switch tabs from there too. From a view the focus
// follows to the new tab's view; in the find field it stays put.
TEST_F(NavigationTest, CtrlTabSwitchesTabsFromTheViewAndFromTheFindField)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget *tab;
        QScrollArea *view;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, WindowParts(*form).TabSheet2,
         WindowParts(*form).ScrollBox2},
        {Qt::Key_Tab, Qt::ControlModifier, WindowParts(*form).TabSheet1,
         WindowParts(*form).ScrollBox1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, WindowParts(*form).TabSheet2,
         WindowParts(*form).ScrollBox2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, WindowParts(*form).TabSheet1,
         WindowParts(*form).ScrollBox1},
    };
    for (const bool fromFindField : {false, true}) {
        SCOPED_TRACE(fromFindField ? "from the find field" : "from the view");
        if (fromFindField)
            Key(Qt::Key_F, Qt::ControlModifier);
        QWidget *field =
            fromFindField ? WindowParts(*form).findAndKeys->findBar()->field() : nullptr;
        ASSERT_EQ(QApplication::focusWidget(),
                  fromFindField ? field : WindowParts(*form).ScrollBox1);
        for (const auto &step : steps) {
            Key(step.key, step.modifiers);
            EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), step.tab);
            EXPECT_EQ(QApplication::focusWidget(), fromFindField ? field : step.view);
        }
    }
}

// The rows of the view in front as shown, by their rows as built.
std::vector<int> ShownRows(Navigator &navigator, QScrollArea *view)
{
    std::vector<int> rows;
    for (int row = 0; row < navigator.rowCount(view); ++row)
        rows.push_back(navigator.builtRowOf(view, row));
    return rows;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> rows;
    for (int row = first; row <= last; ++row)
        rows.push_back(row);
    return rows;
}

// The filter matches as find does (id, name, description; a combination's
// id and its entries' names; any case, Cyrillic too), shows the matches
// packed in their order, and counts them.
TEST_F(NavigationTest, FilterShowsOnlyTheRowsThatMatchPackedAndCounted)
{
    const struct {
        int tab;
        QString text;
        std::vector<int> rows; // as built
    } cases[] = {
        {0, QStringLiteral("ЛИСТ"), {2}},
        {0, QStringLiteral("описание 2"),
         [] {
             std::vector<int> rows{1};
             for (int row : Range(19, 28))
                 rows.push_back(row);
             return rows;
         }()},
        {0, QStringLiteral("id=3"), {2, 29}},
        {0, QStringLiteral("zz"), {}},
        {0, QString(), Range(0, ItemRows - 1)},
        {1, QStringLiteral("ветка"), {0, 39}},
        {1, QStringLiteral("FILLER 3"),
         [] {
             std::vector<int> rows{2};
             for (int row : Range(29, 37))
                 rows.push_back(row);
             return rows;
         }()},
        {1, QStringLiteral("описание"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        WindowParts(*form).PageControl1->setCurrentIndex(c.tab);
        QScrollArea *view = front();
        const int built = navigator().rowCount(view);
        Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        FindBar *bar = WindowParts(*form).findAndKeys->findBar();
        ASSERT_TRUE(bar->filterOn());
        bar->field()->clear();
        Type(c.text);
        EXPECT_EQ(ShownRows(navigator(), view), c.rows);
        EXPECT_EQ(bar->countText(), Said("%1 из %2", "%1 of %2").arg(c.rows.size()).arg(built));
        EXPECT_EQ(bar->notFoundShown(), c.rows.empty() && !c.text.isEmpty());
        const int height = c.tab == 0 ? 50 : 60;
        EXPECT_EQ(view->widget()->height(), int(c.rows.size()) * height);
        Key(Qt::Key_Escape);
        EXPECT_EQ(navigator().rowCount(view), built);
    }
}

// A row shown by the filter is painted as its row as built, and the keys,
// Ctrl+C, the menu and its icons' entries act on the rows shown.
TEST_F(NavigationTest, FilterRowsArePaintedAndUsedAsTheRowsTheyShow)
{
    const QImage itemRow = items()->grab(QRect(0, 24 * 50, 600, 50)).toImage();
    Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    Type(QStringLiteral("item 2")); // items 20 to 29
    EXPECT_EQ(items()->grab(QRect(0, 5 * 50, 600, 50)).toImage(), itemRow);
    WindowParts(*form).ScrollBox1->setFocus();
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(navigator().currentRow(WindowParts(*form).ScrollBox1), 1);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("21\tItem 21\t")));
    EXPECT_EQ(Texts(MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 75)).get()).value(0),
              QStringLiteral("Item 21 (id=21)"));
    Key(Qt::Key_Escape);

    WindowParts(*form).PageControl1->setCurrentIndex(1);
    const QImage combinationRow = combinations()->grab(QRect(0, 39 * 60, 600, 60)).toImage();
    Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    WindowParts(*form).findAndKeys->findBar()->field()->clear();
    Type(QStringLiteral("ветка")); // combinations 1 and 40
    EXPECT_EQ(combinations()->grab(QRect(0, 60, 600, 60)).toImage(), combinationRow);
    // "костёр" makes item 2 and needs item 1: its icons where it is shown.
    EXPECT_EQ(Texts(MenuAt(WindowParts(*form).ScrollBox2, QPoint(170, 60 + 20)).get()).value(0),
              QStringLiteral("Ветка (id=2)"));
    EXPECT_EQ(Texts(MenuAt(WindowParts(*form).ScrollBox2, QPoint(20, 60 + 20)).get()).value(0),
              QStringLiteral("костёр"));
}

// Esc puts every row back with the view where it was before the filter;
// the row made current among the matches stays current, in sight.
TEST_F(NavigationTest, EscLeavesTheFilterAtThePlaceBeforeWithTheCurrentRowKept)
{
    QScrollBar *bar = WindowParts(*form).ScrollBox1->verticalScrollBar();
    bar->setValue(120);
    QApplication::processEvents();
    // The rows in sight; the end-to-end test compares the whole window.
    const auto rows = [this] {
        return WindowParts(*form).ScrollBox1->viewport()->grab().toImage();
    };
    const QImage before = rows();
    for (const bool chooseRow : {false, true}) {
        SCOPED_TRACE(chooseRow ? "a row chosen" : "no row chosen");
        Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        WindowParts(*form).findAndKeys->findBar()->field()->clear();
        Type(QStringLiteral("item 2"));
        EXPECT_EQ(bar->value(), 0);
        if (chooseRow) {
            WindowParts(*form).ScrollBox1->setFocus();
            for (int i = 0; i < 6; ++i)
                Key(Qt::Key_Down); // the first chooses row 0, item 20
        }
        Key(Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(WindowParts(*form).findAndKeys->findArea()->isVisible());
        EXPECT_FALSE(navigator().someRowsShown(WindowParts(*form).ScrollBox1));
        EXPECT_EQ(navigator().rowCount(WindowParts(*form).ScrollBox1), ItemRows);
        if (!chooseRow) {
            EXPECT_EQ(bar->value(), 120);
            EXPECT_EQ(rows(), before);
        } else {
            EXPECT_EQ(navigator().currentRow(WindowParts(*form).ScrollBox1), 24);
            EXPECT_LE(bar->value(), 24 * 50);
            EXPECT_GE(bar->value() + WindowParts(*form).ScrollBox1->viewport()->height(),
                      24 * 50 + 50);
        }
    }
}

// The bar's toggle switches between the filter and jumping, and a jump from
// the menu shows its row among all rows, the bar left open for jumping.
TEST_F(NavigationTest, FilterToggleAndJumpsGoBackToEveryRow)
{
    Key(Qt::Key_F, Qt::ControlModifier);
    FindBar *bar = WindowParts(*form).findAndKeys->findBar();
    Type(QStringLiteral("item 2"));
    EXPECT_EQ(bar->countText(), Said("%1 из %2", "%1 of %2").arg(10).arg(ItemRows));
    EXPECT_EQ(navigator().rowCount(WindowParts(*form).ScrollBox1), ItemRows);
    bar->filterButton()->click();
    EXPECT_EQ(navigator().rowCount(WindowParts(*form).ScrollBox1), 10);
    bar->filterButton()->click();
    EXPECT_EQ(navigator().rowCount(WindowParts(*form).ScrollBox1), ItemRows);
    EXPECT_EQ(bar->countText(), Said("%1 из %2", "%1 of %2").arg(10).arg(ItemRows));

    bar->field()->clear();
    bar->filterButton()->click();
    Type(QStringLiteral("камень"));
    ASSERT_EQ(navigator().rowCount(WindowParts(*form).ScrollBox1), 1);
    const auto menu = MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 25));
    FindMenuItem(menu.get(), QStringLiteral("двойной"))->trigger();
    EXPECT_EQ(front(), WindowParts(*form).ScrollBox2);
    EXPECT_FALSE(bar->filterOn());
    EXPECT_EQ(navigator().rowCount(WindowParts(*form).ScrollBox1), ItemRows);
    EXPECT_EQ(navigator().rowCount(WindowParts(*form).ScrollBox2), Combinations);
    ExpectMarkedInSight(38);
}

// Alt+Left undoes each kind of jump and Alt+Right does it again, and so do
// the mouse's back and forward buttons: the tab, both views' places and
// their current rows as they were.
TEST_F(NavigationTest, BackAndForwardOverEveryJump)
{
    struct State {
        int tab;
        int itemsTop, combinationsTop;
        int itemsCurrent, combinationsCurrent;
        bool operator==(const State &) const = default;
    };
    const auto state = [this] {
        return State{WindowParts(*form).PageControl1->currentIndex(),
                     WindowParts(*form).ScrollBox1->verticalScrollBar()->value(),
                     WindowParts(*form).ScrollBox2->verticalScrollBar()->value(),
                     navigator().currentRow(WindowParts(*form).ScrollBox1),
                     navigator().currentRow(WindowParts(*form).ScrollBox2)};
    };
    const auto choose = [this](QScrollArea *view, QPoint point, const QString &text) {
        const auto menu = MenuAt(view, point);
        FindMenuItem(menu.get(), text)->trigger();
    };
    const auto back = [this] { Key(Qt::Key_Left, Qt::AltModifier); };
    const auto forward = [this] { Key(Qt::Key_Right, Qt::AltModifier); };
    const auto mouse = [this](Qt::MouseButton button) {
        QTest::mouseClick(front()->viewport(), button, {}, QPoint(50, 50));
    };
    const struct {
        const char *how;
        int from; // the tab in front before
        std::function<void()> jump;
    } jumps[] = {
        {"where used", 0,
         [&] {
             choose(WindowParts(*form).ScrollBox1, QPoint(300, 25), QStringLiteral("двойной"));
         }},
        {"how to get", 0,
         [&] { choose(WindowParts(*form).ScrollBox1, QPoint(300, 25), QStringLiteral("№ 2")); }},
        {"show item", 1,
         [&] {
             choose(WindowParts(*form).ScrollBox2, QPoint(170, 39 * 60 + 20),
                    Said("Показать предмет", "Show item"));
         }},
        {"a problem's row", 0, [this] { navigator().showCombination(30); }},
        {"find, typed and found again", 0,
         [this] {
             Key(Qt::Key_F, Qt::ControlModifier);
             WindowParts(*form).findAndKeys->findBar()->field()->clear();
             Type(QStringLiteral("item 2"));
             Key(Qt::Key_F3);
             Key(Qt::Key_F3);
             Key(Qt::Key_Escape);
         }},
    };
    for (const auto &[how, from, jump] : jumps) {
        SCOPED_TRACE(how);
        // A place of the user's own: scrolled, a row chosen with the keys.
        WindowParts(*form).PageControl1->setCurrentIndex(0);
        WindowParts(*form).ScrollBox1->setFocus();
        WindowParts(*form).ScrollBox1->verticalScrollBar()->setValue(0);
        Key(Qt::Key_End);
        Key(Qt::Key_Up);
        WindowParts(*form).PageControl1->setCurrentIndex(from);
        const State before = state();
        jump();
        const State after = state();
        ASSERT_NE(after, before);
        back();
        EXPECT_EQ(state(), before);
        ExpectNoMark();
        forward();
        EXPECT_EQ(state(), after);
        mouse(Qt::BackButton);
        EXPECT_EQ(state(), before);
        mouse(Qt::ForwardButton);
        EXPECT_EQ(state(), after);
    }
    // Back over every jump, in turn, then no further.
    for (int i = 0; i < 10; ++i)
        back();
    EXPECT_FALSE(navigator().canGoBack());
    EXPECT_TRUE(navigator().canGoForward());
}

// A label's tooltip explains what the row does not show: why it is red,
// and a description cut short or running past the view's right edge. The
// window is narrowed so that one of them runs past it.
TEST(ItemRowTipTest, ExplainsRedRowsAndShowsDescriptionsInFull)
{
    ResetDefinitions();
    const QString cut = QString(TLabel::MaxShownLength + 50, u'щ') + QStringLiteral("конец");
    const struct {
        const char *row;
        QString info;
        bool red;
        bool description; // in the tooltip
    } rows[] = {
        {"short", QStringLiteral("Серый"), false, false},
        {"red", QStringLiteral("Серый"), true, false},
        {"cut", cut, false, true},
        {"past the edge", QString(60, u'ж'), false, true},
        {"red and past the edge", QString(60, u'ж'), true, true},
        {"red without a description", QString(), true, false},
    };
    int id = 0;
    for (const auto &row : rows) {
        ++id;
        itemTable[id].name = Cp1251(QStringLiteral("Предмет %1").arg(id));
        itemTable[id].info = Cp1251(row.info);
        itemTable[id].marked = row.red ? 1 : 0;
    }
    TForm1 form;
    form.BuildItemRows();
    form.resize(450, 500);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString red = Said("Красная", "Red");
    id = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        const QPoint onLabel(20, id * 50 + 25);
        const QPoint onIcon(60, id * 50 + 25);
        ++id;
        const QString tip = WindowParts(form).navigator->itemRowTip(onLabel);
        EXPECT_EQ(tip.contains(red), row.red) << tip.toStdString();
        EXPECT_EQ(tip.contains(row.info.right(5)) && !row.info.isEmpty(), row.description)
            << tip.toStdString();
        EXPECT_EQ(tip.isEmpty(), !row.red && !row.description);
        EXPECT_EQ(WindowParts(form).navigator->itemRowTip(onIcon), QString());
    }
}

TEST_F(NavigationTest, CtrlQQuitsAsExitDoes)
{
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    // The exit item itself shows no key.
    EXPECT_TRUE(WindowParts(*form).N2->shortcut().isEmpty());
}

} // namespace
