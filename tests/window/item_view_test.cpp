/*
 * Checks how the main window turns the item table into rows on the item sheet. BuildItemRows gives
 * each defined item a label and then an icon, 50 pixels per row, and stores pointers to both in
 * the item's record. The fixture clears the definitions before each test, and each test fills
 * entries through Define. Tests read the sheet through ItemSheet and pick controls by index, with
 * a row's label at 2r and its icon at 2r + 1. They cover text, colour, font, icon files, the
 * scroll range and what assistive technology sees.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QFontInfo>
#include <QScrollArea>
#include <QScrollBar>

#include "control_sheet.h"
#include "definitions.h"
#include "main_window.h"
#include "mod_folder.h"
#include "timage.h"
#include "tlabel.h"
#include "window_fixtures.h"
#include "window_parts.h"

namespace {

// The 23 spaces the row text puts between "id=N" and the item's name.
const QString Spaces23(23, u' ');

// A window on an empty mod; each test fills itemTable and builds the rows.
class ItemViewTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDefinitions(); }

    // Writes straight into the global itemTable. A marked of 1 turns the row's text red, as the
    // colour test shows.
    void Define(int id, const std::string &name, const std::string &info = "",
                const std::string &icon = "", uint8_t marked = 0)
    {
        itemTable[id].name = name;
        itemTable[id].info = info;
        itemTable[id].icon = icon;
        itemTable[id].marked = marked;
    }

    // Files written here are where BuildItemRows finds icons, which the icon test relies on.
    ModFolder mod;
};

// Items 3 and 8 take rows 0 and 1, with no room left for the ids between them. Each row has its
// label at (10, 50r + 20) and its icon square at (55, 50r + 10).
TEST_F(ItemViewTest, ItemsThreeAndEightMakeTwoRows)
{
    TForm1 form;
    Define(3, "Stone");
    Define(8, "Axe");
    form.BuildItemRows();

    ControlSheet *sheet = ItemSheet(form);
    ASSERT_EQ(sheet->controlCount(), 4);
    // Creation order: label, then icon, per row.
    EXPECT_EQ(LabelAt(sheet, 0)->geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(ImageAt(sheet, 1)->geometry(), QRect(55, 10, 105, 105));
    EXPECT_EQ(LabelAt(sheet, 2)->geometry().topLeft(), QPoint(10, 70));
    EXPECT_EQ(ImageAt(sheet, 3)->geometry(), QRect(55, 60, 105, 105));
    // The records point at their controls.
    EXPECT_EQ(itemTable[3].label, sheet->control(0));
    EXPECT_EQ(itemTable[3].image, sheet->control(1));
    EXPECT_EQ(itemTable[8].label, sheet->control(2));
    EXPECT_EQ(itemTable[8].image, sheet->control(3));
    // The range reaches the whole of the last icon.
    EXPECT_EQ(sheet->height(), 60 + 105);
}

TEST_F(ItemViewTest, RowTextFontColourAndTooltip)
{
    TForm1 form;
    // Item 5 is marked, so its row is red; the others keep the window's text colour.
    Define(5, "Stone", "Just a stone", "", 1);
    // Stored through Cp1251, the row still shows the original Cyrillic, and "<долго>" stays plain
    // text.
    Define(6, Cp1251(QStringLiteral("Костёр")), Cp1251(QStringLiteral("Горит <долго>")));
    Define(7, "Rope");     // no "info=" line
    Define(0, "Row zero"); // never shown
    form.BuildItemRows();

    ControlSheet *sheet = ItemSheet(form);
    ASSERT_EQ(sheet->controlCount(), 6);
    const QColor windowText = form.palette().color(QPalette::WindowText);
    struct Row {
        QString text;
        QColor color;
        QString tip;
    } rows[] = {
        {QStringLiteral("id=5") + Spaces23 + QStringLiteral("Stone ||||||| Just a stone"),
         QColor(255, 0, 0), QStringLiteral("Stone")},
        {QStringLiteral("id=6") + Spaces23 + QStringLiteral("Костёр ||||||| Горит <долго>"),
         windowText, QStringLiteral("Костёр")},
        {QStringLiteral("id=7") + Spaces23 + QStringLiteral("Rope ||||||| "), windowText,
         QStringLiteral("Rope")},
    };
    for (int row = 0; row < 3; ++row) {
        const TLabel *label = LabelAt(sheet, 2 * row);
        const TImage *image = ImageAt(sheet, 2 * row + 1);
        EXPECT_EQ(label->text(), rows[row].text);
        EXPECT_EQ(label->color(), rows[row].color);
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_EQ(label->font().family(), QStringLiteral("Tahoma"));
        // The icon's tooltip and accessible name are both the item's name alone.
        EXPECT_EQ(image->toolTip(), rows[row].tip);
        EXPECT_EQ(image->accessibleName(), rows[row].tip);
        EXPECT_EQ(label->width(), QFontMetrics(label->font()).horizontalAdvance(rows[row].text));
    }
    // Id 0 gets no row, so its record keeps a null label.
    EXPECT_EQ(itemTable[0].label, nullptr);
}

TEST_F(ItemViewTest, TahomaIsUsedWhereDebianShipsIt)
{
    // The check needs the real Tahoma file; without it only the requested family name would match,
    // so the test is skipped.
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        GTEST_SKIP() << "fonts-wine is not installed";
    TForm1 form;
    Define(1, "Stone");
    form.BuildItemRows();
    EXPECT_EQ(QFontInfo(LabelAt(ItemSheet(form), 0)->font()).family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(QFontInfo(form.font()).family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(form.font().pixelSize(), 11);
}

TEST_F(ItemViewTest, IconsComeFromTheirFilesAndMissingOnesStayEmpty)
{
    // Icon paths use backslashes and any letter case, and both spellings find the one file, which
    // is loaded once and shared. A missing file leaves a null picture in a full 105 square.
    mod.Write("gfx/stone.bmp", BitmapBytes({32, 32}, Qt::gray));
    TForm1 form;
    Define(1, "Stone", "", "gfx\\stone.BMP");
    Define(2, "Pebble", "", "GFX\\STONE.bmp");
    Define(3, "Rope", "", "gfx\\rope.bmp");
    form.BuildItemRows();

    ControlSheet *sheet = ItemSheet(form);
    ASSERT_EQ(sheet->controlCount(), 6);
    EXPECT_EQ(ImageAt(sheet, 1)->picture().size(), QSize(32, 32));
    EXPECT_EQ(ImageAt(sheet, 3)->picture().cacheKey(), ImageAt(sheet, 1)->picture().cacheKey());
    EXPECT_TRUE(ImageAt(sheet, 5)->picture().isNull());
    EXPECT_EQ(ImageAt(sheet, 5)->geometry().size(), QSize(105, 105));
}

TEST_F(ItemViewTest, ScrollRangeReachesTheLastRow)
{
    TForm1 form;
    // 40 rows with 300-character info make the sheet larger than the viewport, so both scroll bars
    // get a range.
    for (int id = 1; id <= 40; ++id)
        Define(id, "Item " + std::to_string(id), std::string(300, 'x'));
    form.BuildItemRows();
    form.show();
    ControlSheet *sheet = ItemSheet(form);
    // The last row starts at 39 * 50, and its icon's bottom lies 10 + 105 below that, at 2065.
    EXPECT_EQ(sheet->height(), 39 * 50 + 10 + 105);
    int widest = 0;
    for (int i = 0; i < sheet->controlCount(); i += 2)
        widest = std::max(widest, LabelAt(sheet, i)->geometry().right() + 1);
    EXPECT_EQ(sheet->width(), widest);
    const QScrollArea *box = WindowParts(form).ScrollBox1;
    // At the maximum, the viewport shows exactly the sheet's last pixels.
    EXPECT_EQ(box->verticalScrollBar()->maximum(), sheet->height() - box->viewport()->height());
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), sheet->width() - box->viewport()->width());
}

TEST_F(ItemViewTest, ViewIsReachableByAssistiveTechnology)
{
    TForm1 form;
    Define(4, Cp1251(QStringLiteral("Ягоды")), "sweet");
    form.BuildItemRows();
    form.show();
    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(ItemSheet(form));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->childCount(), 2);
    EXPECT_EQ(pane->child(0)->text(QAccessible::Name),
              QStringLiteral("id=4") + Spaces23 + QStringLiteral("Ягоды ||||||| sweet"));
    EXPECT_EQ(pane->child(1)->text(QAccessible::Name), QStringLiteral("Ягоды"));
    EXPECT_EQ(pane->child(1)->role(), QAccessible::Graphic);
    // The pane is part of the window's tree.
    QAccessibleInterface *box =
        QAccessible::queryAccessibleInterface(WindowParts(form).ScrollBox1->viewport());
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->indexOfChild(pane), 0);
}

} // namespace
