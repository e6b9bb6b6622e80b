#include <gtest/gtest.h>

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "combinations.h"
#include "control_sheet.h"
#include "definitions.h"
#include "main_window.h"
#include "mod_folder.h"
#include "navigator.h"
#include "timage.h"
#include "tlabel.h"
#include "window_fixtures.h"
#include "window_parts.h"

namespace {

// A window on an empty mod; each test fills the tables as the readers would
// and builds the combination rows.
class CombinationViewTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDefinitions(); }

    // Where each control is, in creation order.
    static std::vector<QPoint> Places(ControlSheet *sheet)
    {
        std::vector<QPoint> places;
        for (int i = 0; i < sheet->controlCount(); ++i)
            places.push_back(sheet->control(i)->geometry().topLeft());
        return places;
    }

    ModFolder mod;
};

TEST_F(CombinationViewTest, WorkedLayoutOfOneProductAndTwoRequirements)
{
    TForm1 form;
    for (const char *id : {"axe", "pit"})
        Combination({{1, 12}}, {{1, 5, 0, 2}, {2, 7, 1}}, id);
    form.BuildCombinationRows();

    ControlSheet *sheet = CombinationSheet(form);
    const std::vector<QPoint> expected = {
        {10, 20},             // id
        {160, 10}, {175, 50}, // product and its count
        {310, 10}, {325, 50}, // requirements and theirs
        {360, 10}, {375, 50},  {10, 80},  {160, 70},  {175, 110},
        {310, 70}, {325, 110}, {360, 70}, {375, 110},
    };
    EXPECT_EQ(Places(sheet), expected);
    EXPECT_EQ(LabelAt(sheet, 0)->text(), QStringLiteral("axe"));
    EXPECT_EQ(LabelAt(sheet, 4)->text(), QStringLiteral("2"));
    // The records point at their controls.
    EXPECT_EQ(combiTable[1].label, sheet->control(0));
    EXPECT_EQ(combiTable[1].gen[1].image, sheet->control(1));
    EXPECT_EQ(combiTable[1].gen[1].label, sheet->control(2));
    EXPECT_EQ(combiTable[1].req[2].image, sheet->control(5));
    EXPECT_EQ(combiTable[1].req[2].label, sheet->control(6));
    EXPECT_EQ(combiTable[2].label, sheet->control(7));
    EXPECT_EQ(sheet->size(), QSize(360 + 105, 70 + 105));
}

TEST_F(CombinationViewTest, EntryPositionsAndRowsThatTakeNoOrFullSpace)
{
    TForm1 form;
    Combination({}, {{1, 5, 0, 3}}, "no products");
    Combination({}, {{1, 0, 0, 5}}, "zero");
    Combination({}, {}); // no id, no entries: still a row of 60
    // Position 1 of the products is empty, and position 0 is never shown.
    Combination({{2, 5}, {0, 7}}, {{9, 7, 0, 4}}, "gaps");
    form.BuildCombinationRows();

    ControlSheet *sheet = CombinationSheet(form);
    const std::vector<QPoint> expected = {
        {10, 20},  {260, 10}, {275, 50}, // requirements start at 160 + 100
        {10, 80},                        // item 0 counts as an empty position
        {10, 140}, {10, 200}, {160, 190}, {175, 230}, {310, 190}, {325, 230},
    };
    EXPECT_EQ(Places(sheet), expected);
    EXPECT_EQ(LabelAt(sheet, 4)->text(), QString());
}

TEST_F(CombinationViewTest, OnlyRequirementCountsMarkedStayAreRed)
{
    TForm1 form;
    Combination({{1, 12, 1}},               // gen=12,stay
                {{1, 7, 1}, {2, 5, 0, 12}}, // req=7,1,stay and req=5,12
                "fire");
    form.BuildCombinationRows();

    ControlSheet *sheet = CombinationSheet(form);
    const QColor windowText = form.palette().color(QPalette::WindowText);
    ASSERT_EQ(sheet->controlCount(), 7);
    EXPECT_EQ(LabelAt(sheet, 0)->color(), windowText);
    EXPECT_EQ(LabelAt(sheet, 2)->color(), windowText);
    EXPECT_EQ(LabelAt(sheet, 4)->color(), QColor(255, 0, 0));
    EXPECT_EQ(LabelAt(sheet, 4)->text(), QStringLiteral("1"));
    EXPECT_EQ(LabelAt(sheet, 6)->color(), windowText);
    EXPECT_EQ(LabelAt(sheet, 6)->text(), QStringLiteral("12"));
    for (int i : {0, 2, 4, 6})
        EXPECT_EQ(LabelAt(sheet, i)->font().pixelSize(), 13);
}

// Nothing else in this view says which item an icon is: its tooltip and its
// accessible name give the item's name and id, or say that no item has it.
TEST_F(CombinationViewTest, IconsAreTheItemsIconsNamedWithTheirIds)
{
    mod.Write("gfx/stone.bmp", BitmapBytes({32, 32}, Qt::gray));
    TForm1 form;
    itemTable[5].name = Cp1251(QStringLiteral("Камень"));
    itemTable[5].icon = "gfx\\stone.bmp";
    itemTable[6].name = "Rope";
    itemTable[6].icon = "gfx\\rope.bmp"; // no such file
    Combination({{1, -3}},
                {{1, 5, 0, 2},
                 {2, 6},
                 {3, 9},     // an item that was never defined
                 {4, 2001}}, // beyond the table
                Cp1251(QStringLiteral("костёр")));
    form.BuildCombinationRows();
    form.show();

    ControlSheet *sheet = CombinationSheet(form);
    ASSERT_EQ(sheet->controlCount(), 11);
    EXPECT_EQ(LabelAt(sheet, 0)->text(), QStringLiteral("костёр"));
    EXPECT_EQ(ImageAt(sheet, 3)->picture().size(), QSize(32, 32));
    EXPECT_TRUE(ImageAt(sheet, 5)->picture().isNull());
    EXPECT_TRUE(ImageAt(sheet, 7)->picture().isNull());
    const std::pair<int, QString> named[] = {
        {1, Said("id=-3: нет такого предмета", "id=-3: no such item")},
        {3, QStringLiteral("Камень (id=5)")},
        {5, QStringLiteral("Rope (id=6)")},
        {7, Said("id=9: нет такого предмета", "id=9: no such item")},
        {9, Said("id=2001: нет такого предмета", "id=2001: no such item")},
    };
    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(sheet);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->childCount(), 11);
    for (const auto &[index, text] : named) {
        EXPECT_EQ(ImageAt(sheet, index)->toolTip(), text);
        EXPECT_EQ(pane->child(index)->text(QAccessible::Name), text);
        EXPECT_EQ(pane->child(index)->role(), QAccessible::Graphic);
    }
    EXPECT_EQ(pane->child(4)->text(QAccessible::Name), QStringLiteral("2"));
    // The tooltip is the one under the pointer.
    EXPECT_EQ(sheet->toolTipControlAt(QPoint(330, 30)), ImageAt(sheet, 3));
}

// Red counts are those of requirements that are not used up: their
// tooltips say so, and so does their icon's.
TEST_F(CombinationViewTest, IconsAndRedCountsOfKeptRequirementsSayNotUsedUp)
{
    TForm1 form;
    itemTable[5].name = Cp1251(QStringLiteral("Камень"));
    itemTable[6].name = "Rope";
    // A product's ",stay" means nothing; ids beyond the table each keep
    // their own name.
    Combination({{1, 6, 1}}, {{1, 5, 1, 2}, {2, 6}, {3, 2001, 1}, {4, 2002, 1}});
    form.BuildCombinationRows();
    form.show();
    ControlSheet *sheet = CombinationSheet(form);
    ASSERT_EQ(sheet->controlCount(), 11);
    const QString notUsedUp = Said("не расходуется", "not used up");
    const std::pair<int, QString> tips[] = {
        {0, QString()},                                     // the id
        {1, QStringLiteral("Rope (id=6)")},                 // the product
        {2, QString()},                                     // its count
        {3, QStringLiteral("Камень (id=5), ") + notUsedUp}, // kept
        {4, notUsedUp},                                     // its red count
        {5, QStringLiteral("Rope (id=6)")},                 // used up
        {6, QString()},
        {7, Said("id=2001: нет такого предмета, ", "id=2001: no such item, ") + notUsedUp},
        {9, Said("id=2002: нет такого предмета, ", "id=2002: no such item, ") + notUsedUp},
    };
    for (const auto &[index, tip] : tips)
        EXPECT_EQ(sheet->toolTipOf(sheet->control(index)), tip) << index;
    EXPECT_EQ(LabelAt(sheet, 4)->color(), QColor(255, 0, 0));
    EXPECT_EQ(ImageAt(sheet, 3)->accessibleName(), QStringLiteral("Камень (id=5)"));

    // Over a count the label is on top of its icon: with a tooltip it
    // answers, without one the icon beneath does.
    const struct {
        int label;
        QString shown;
    } pointed[] = {{4, notUsedUp}, {6, QStringLiteral("Rope (id=6)")}};
    for (const auto &p : pointed) {
        const QPoint at = sheet->control(p.label)->geometry().center();
        QHelpEvent help(QEvent::ToolTip, at, sheet->mapToGlobal(at));
        QApplication::sendEvent(sheet, &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), p.shown);
        QToolTip::hideText();
    }
}

// The view lies on the tab behind: its controls are made after the window's
// first paint, or at the first look at them, whichever comes first. No way
// of looking may find a row missing.
TEST_F(CombinationViewTest, EveryWayOfLookingFindsEveryRow)
{
    struct Look {
        const char *how;
        std::function<int(TForm1 &, ControlSheet *)> rowsSeen;
    };
    const int rowControls = 7, rows = 40;
    const Look looks[] = {
        {"nobody looks: the first paint is followed by the rest",
         [](TForm1 &form, ControlSheet *sheet) {
             form.show();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
             QApplication::processEvents();
             return sheet->hasPendingRows() ? 0 : sheet->controlCount() / rowControls;
         }},
        {"the tab is chosen before the window is shown",
         [](TForm1 &form, ControlSheet *) {
             WindowParts(form).PageControl1->setCurrentWidget(WindowParts(form).TabSheet2);
             form.show();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
             // What the scroll bar reaches, as the user scrolls to the end.
             const QScrollBar *bar = WindowParts(form).ScrollBox2->verticalScrollBar();
             return (bar->maximum() + bar->pageStep() - 105 + 60) / 60;
         }},
        {"the navigator counts the rows",
         [](TForm1 &form, ControlSheet *) {
             return WindowParts(form).navigator->rowCount(WindowParts(form).ScrollBox2);
         }},
        {"assistive technology counts the controls",
         [](TForm1 &, ControlSheet *sheet) {
             return QAccessible::queryAccessibleInterface(sheet)->childCount() / rowControls;
         }},
    };
    for (const Look &look : looks) {
        SCOPED_TRACE(look.how);
        ResetDefinitions();
        TForm1 form;
        for (int n = 0; n < rows; ++n)
            Combination({{1, 12}}, {{1, 5, 0, 2}, {2, 7, 1}});
        form.BuildCombinationRows();
        auto *sheet = static_cast<ControlSheet *>(WindowParts(form).ScrollBox2->widget());
        EXPECT_EQ(look.rowsSeen(form, sheet), rows);
        EXPECT_EQ(combiTable[rows].req[2].label, sheet->control(rows * rowControls - 1));
    }
}

TEST_F(CombinationViewTest, NoCombinationsLeaveTheTabEmpty)
{
    TForm1 form;
    Combination({}, {}, "never counted");
    currentIndex = 0;
    form.BuildCombinationRows();
    EXPECT_EQ(CombinationSheet(form)->controlCount(), 0);
    EXPECT_EQ(CombinationSheet(form)->size(), QSize(0, 0));
}

} // namespace
