/*
 * Checks ControlSheet, a widget that holds labels and icons made through addLabel and addImage and
 * knows each one by its index in creation order. The tests follow that index through every
 * feature: controlsIn returns the indices of controls meeting an area, higher indices paint over
 * lower ones, toolTipControlAt and the accessible childAt pick the topmost control at a point, and
 * the accessible children come in the same order. Sizes come from the controls themselves. A label
 * takes its font metrics, an icon is a 105-pixel square whatever its picture, and the sheet takes
 * the bottom-right extent of all of them.
 */
#include <vector>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QToolTip>

#include "control_sheet.h"
#include "timage.h"
#include "tlabel.h"
#include "window_fixtures.h"

namespace {

// Gives a solid picture of one colour, so a pixel read from a rendering tells which control
// painted it.
QPixmap Filled(QSize size, QColor color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

// Renders onto a white image of the sheet's own size, so pixels can be compared against the
// colours the controls were given.
QImage Rendered(ControlSheet &sheet)
{
    QImage image(sheet.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    sheet.render(&image);
    return image;
}

// The font the item view gives its labels: 13 pixels of Tahoma. Expected sizes are measured with
// metrics of this same font, so they hold wherever the family resolves to.
QFont LabelFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    return font;
}

// A label's geometry is its position plus the text's advance and the font height, with no margin.
// The cases are a row-like text with 23 spaces, Cyrillic, digits and the empty string; the empty
// string gives a zero-width label that is still one line high.
TEST(ControlSheetTest, LabelSizesItselfToItsTextOnOneLine)
{
    ControlSheet sheet;
    const QFont font = LabelFont();
    const QFontMetrics metrics(font);
    for (const QString &text :
         {QStringLiteral("id=5") + QString(23, u' ') + QStringLiteral("Stone"),
          QStringLiteral("Камень"), QStringLiteral("12"), QString()}) {
        const TLabel *label = sheet.addLabel({10, 20}, text, font, Qt::black);
        EXPECT_EQ(label->geometry(),
                  QRect(10, 20, metrics.horizontalAdvance(text), metrics.height()))
            << text.toStdString();
        EXPECT_EQ(label->text(), text);
    }
}

// Labels of one look share it: each still keeps its own font, colour and
// baseline, in whatever order the looks come, and draws in its colour.
TEST(ControlSheetTest, LabelsKeepTheirOwnLookAmongOthers)
{
    ControlSheet sheet;
    QFont large = LabelFont();
    large.setPixelSize(30);
    const struct {
        QFont font;
        QColor color;
    } looks[] = {{LabelFont(), Qt::black},
                 {LabelFont(), QColor(255, 0, 0)},
                 {large, QColor(255, 0, 0)},
                 {LabelFont(), Qt::black},
                 {large, QColor(0, 0, 255)}};
    // Pointers are kept in creation order, so index i matches looks[i].
    std::vector<const TLabel *> labels;
    int y = 0;
    for (const auto &look : looks) {
        // The full-block glyph fills its cell, so the label's centre pixel carries the label's
        // colour. Rows are 40 pixels apart so that each label gets its own strip.
        labels.push_back(sheet.addLabel({0, y}, QStringLiteral("█"), look.font, look.color));
        y += 40;
    }
    const QImage image = Rendered(sheet);
    for (size_t i = 0; i < labels.size(); ++i) {
        const TLabel *label = labels[i];
        EXPECT_EQ(label->font(), looks[i].font) << i;
        EXPECT_EQ(label->color(), looks[i].color) << i;
        // Each label's height follows its own font, so the large look is not measured with the
        // metrics of a small label that shares its colour.
        EXPECT_EQ(label->height(), QFontMetrics(looks[i].font).height()) << i;
        EXPECT_EQ(image.pixelColor(label->geometry().center()), looks[i].color) << i;
    }
}

// An empty sheet has zero size. After that, the width and height are the largest right and bottom
// edges over all controls, measured from the origin rather than from the top-left control.
TEST(ControlSheetTest, SizeIsTheExtentOfItsControlsWithWholeIcons)
{
    ControlSheet sheet;
    EXPECT_EQ(sheet.size(), QSize(0, 0));
    sheet.addImage({55, 60}, QPixmap(), QString(), QString());
    // An icon with a null picture still reaches 105 pixels right and down: 55 + 105 by 60 + 105.
    EXPECT_EQ(sheet.size(), QSize(55 + 105, 60 + 105));
    const TLabel *wide = sheet.addLabel({10, 70}, QString(200, u'W'), LabelFont(), Qt::black);
    // The long label widens the sheet to 10 plus its width. The icon's bottom at 165 still sets
    // the height, since the label ends above it.
    EXPECT_EQ(sheet.size(), QSize(10 + wide->width(), 60 + 105));
    // A control above and left of the others leaves the extent alone.
    sheet.addImage({0, 0}, QPixmap(), QString(), QString());
    EXPECT_EQ(sheet.size(), QSize(10 + wide->width(), 60 + 105));
}

// Each row adds a label, then an icon, so row r owns controls 2r and 2r + 1. Icons span y + 10 to
// y + 114 and are the only controls that reach into the bands of the next two rows.
TEST(ControlSheetTest, FindsTheControlsMeetingAnAreaInCreationOrder)
{
    ControlSheet sheet;
    // Rows as the item view lays them: label at y + 20, then icon at y + 10.
    for (int y = 0; y < 50 * 100; y += 50) {
        sheet.addLabel({10, y + 20}, QStringLiteral("row"), LabelFont(), Qt::black);
        sheet.addImage({55, y + 10}, QPixmap(), QString(), QString());
    }
    // The strip 2000..2009 meets only the icons of rows 38 and 39, which
    // start above it but reach into it; 2021 also row 40's label and icon.
    EXPECT_EQ(sheet.controlsIn(QRect(0, 2000, 700, 10)), (std::vector<int>{77, 79}));
    EXPECT_EQ(sheet.controlsIn(QRect(0, 2021, 700, 1)), (std::vector<int>{79, 80, 81}));
    // A width of 50 stops short of the icons at x = 55, and no label lies in that strip, so
    // nothing is found.
    EXPECT_EQ(sheet.controlsIn(QRect(0, 2000, 50, 10)), std::vector<int>{});
    EXPECT_EQ(sheet.controlsIn(QRect(0, 99999, 700, 10)), std::vector<int>{});
    // Only row 0's icon starts by y = 14; its label begins at 20.
    EXPECT_EQ(sheet.controlsIn(QRect(0, 0, 700, 15)), (std::vector<int>{1}));
    EXPECT_EQ(sheet.controlsIn(QRect()), std::vector<int>{});
}

// Controls need not come in top order: a row added above the others, or
// rows in any order, are found as those laid out downwards are.
TEST(ControlSheetTest, FindsControlsMadeOutOfTopOrder)
{
    // The reference answer tests every control against the area in index order. controlsIn must
    // match it whatever order the rows were added in.
    const auto bruteForce = [](const ControlSheet &sheet, const QRect &area) {
        std::vector<int> found;
        for (int i = 0; i < sheet.controlCount(); ++i)
            if (sheet.control(i)->geometry().intersects(area))
                found.push_back(i);
        return found;
    };
    // The areas are the very top, the strips traced in the previous test, a single pixel, the
    // whole sheet, a strip below every control, and one that starts above the origin.
    const QRect areas[] = {QRect(0, 0, 700, 15),  QRect(0, 2000, 700, 10), QRect(0, 2021, 700, 1),
                           QRect(60, 4990, 1, 1), QRect(0, 0, 700, 5200),  QRect(0, 7000, 700, 100),
                           QRect(0, -50, 700, 55)};
    const struct {
        const char *order;
        std::vector<int> rows;
    } orders[] = {
        {"downwards, one row added at the top last",
         [] {
             std::vector<int> rows;
             for (int row = 1; row < 100; ++row)
                 rows.push_back(row);
             rows.push_back(0);
             return rows;
         }()},
        {"upwards",
         [] {
             std::vector<int> rows;
             for (int row = 99; row >= 0; --row)
                 rows.push_back(row);
             return rows;
         }()},
        {"scattered",
         [] {
             std::vector<int> rows;
             for (int i = 0; i < 100; ++i)
                 rows.push_back(i * 37 % 100);
             return rows;
         }()},
    };
    for (const auto &order : orders) {
        ControlSheet sheet;
        for (int row : order.rows) {
            sheet.addLabel({10, row * 50 + 20}, QStringLiteral("row"), LabelFont(), Qt::black);
            sheet.addImage({55, row * 50 + 10}, QPixmap(), QString(), QString());
        }
        for (const QRect &area : areas)
            EXPECT_EQ(sheet.controlsIn(area), bruteForce(sheet, area))
                << order.order << ", area at " << area.y();
    }
}

TEST(ControlSheetTest, LaterControlsAreDrawnAboveEarlierOnes)
{
    ControlSheet sheet;
    // The blue icon fills its whole 105 square, while the red one covers only 10 x 10 at 20,20.
    // Pixel 25,25 therefore shows the later red.
    sheet.addImage({0, 0}, Filled({105, 105}, Qt::blue), QString(), QString());
    sheet.addImage({20, 20}, Filled({10, 10}, Qt::red), QString(), QString());
    sheet.addLabel({0, 0}, QStringLiteral("█████"), LabelFont(), QColor(0, 255, 0));
    const QImage image = Rendered(sheet);
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::red));
    // The second icon's picture is 10 x 10: the rest of its square shows
    // what lies beneath.
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::blue));
    // Pixel 3,8 lies in the label's full-block glyph. The label was added last, so it covers both
    // icons.
    EXPECT_EQ(image.pixelColor(3, 8), QColor(0, 255, 0));
}

TEST(ControlSheetTest, PictureIsDrawnAtNaturalSizeAndCutAtTheControl)
{
    ControlSheet sheet;
    // The picture is 200 wide, more than the 105 square, but only 50 high. It is cut at the
    // square's edge and is not scaled in height.
    sheet.addImage({0, 0}, Filled({200, 50}, Qt::red), QString(), QString());
    sheet.addImage({0, 150}, Filled({1, 1}, Qt::red), QString(),
                   QString()); // makes the sheet wider than 105
    ASSERT_GE(sheet.width(), 105);
    const QImage image = Rendered(sheet);
    // 104,49 is the square's last column and the picture's last row, and it is still red.
    EXPECT_EQ(image.pixelColor(104, 49), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(104, 50), QColor(Qt::red)); // not stretched
    EXPECT_NE(image.pixelColor(0, 104), QColor(Qt::red));
}

// toolTipControlAt looks only at icons with a non-empty tooltip and picks the last-added one that
// covers the point. Labels are passed over even when they lie on top, as the first case shows.
TEST(ControlSheetTest, TooltipOfTheTopmostIconThatHasOne)
{
    ControlSheet sheet;
    sheet.resize(400, 400);
    sheet.show();
    const TImage *stone =
        sheet.addImage({0, 0}, QPixmap(), QStringLiteral("Stone"), QStringLiteral("Stone"));
    const TImage *axe =
        sheet.addImage({50, 0}, QPixmap(), QStringLiteral("Axe"), QStringLiteral("Axe"));
    sheet.addImage({60, 0}, QPixmap(), QString(), QStringLiteral("Entry")); // no tooltip
    sheet.addLabel({0, 0}, QStringLiteral("label above"), LabelFont(), Qt::black);

    const struct {
        QPoint point;
        const TImage *answers;
    } cases[] = {
        {{5, 5}, stone},      // under the label, the icon still answers
        {{52, 50}, axe},      // both icons: the later one is on top
        {{120, 50}, axe},     // beneath an icon without tooltip
        {{160, 50}, nullptr}, // only the icon without a tooltip
        {{300, 300}, nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sheet.toolTipControlAt(c.point), c.answers) << c.point.x() << "," << c.point.y();

    // A real ToolTip help event goes through the sheet's own event handling, which shows the
    // tooltip of the icon that toolTipControlAt picks there.
    QHelpEvent overStone(QEvent::ToolTip, {5, 5}, sheet.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&sheet, &overStone);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Stone"));
    QHelpEvent overNothing(QEvent::ToolTip, {300, 300}, sheet.mapToGlobal(QPoint(300, 300)));
    QApplication::sendEvent(&sheet, &overNothing);
    EXPECT_FALSE(overNothing.isAccepted());
    // Hidden so that a tooltip left open does not affect later tests.
    QToolTip::hideText();
}

// Controls that show the same share what they show: a tooltip set on one
// label, or an icon's own, stays that control's.
TEST(ControlSheetTest, ControlsShowingTheSameKeepTheirOwnTooltips)
{
    ControlSheet sheet;
    const QString two = QStringLiteral("2");
    TLabel *first = sheet.addLabel({0, 0}, two, LabelFont(), Qt::red);
    TLabel *second = sheet.addLabel({0, 40}, two, LabelFont(), Qt::red);
    TLabel *third = sheet.addLabel({0, 80}, two, LabelFont(), Qt::red);
    sheet.setToolTip(first, QStringLiteral("not used up"));
    sheet.setToolTip(third, QStringLiteral("not used up"));
    // Setting an empty tooltip removes the one given before, so third ends with none, like second.
    sheet.setToolTip(third, QString()); // taken away again
    const QPixmap picture = Filled({8, 8}, Qt::blue);
    const QString name = QStringLiteral("Stone");
    const TImage *plain = sheet.addImage({50, 0}, picture, name, name);
    // addImage's third argument is the tooltip and its fourth the accessible name. kept therefore
    // has its own tooltip but the same name as plain.
    const TImage *kept = sheet.addImage({50, 120}, picture, QStringLiteral("Stone, kept"), name);
    const TImage *again = sheet.addImage({50, 240}, picture, name, name);

    const struct {
        const Control *control;
        QString toolTip;
    } cases[] = {
        {first, QStringLiteral("not used up")},
        {second, QString()},
        {third, QString()},
        {plain, name},
        {kept, QStringLiteral("Stone, kept")},
        {again, name},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sheet.toolTipOf(c.control), c.toolTip) << c.control->top();
        // Labels sit at x = 0 and are named by their text. Icons sit at x = 50 and are named by
        // the name passed to addImage, not by their tooltip.
        EXPECT_EQ(c.control->accessibleName(), c.control->left() == 0 ? two : name)
            << c.control->top();
    }
    for (const TLabel *label : {first, second, third})
        EXPECT_EQ(label->geometry(),
                  QRect(0, label->top(), QFontMetrics(LabelFont()).horizontalAdvance(two),
                        QFontMetrics(LabelFont()).height()));
    // The pixmap given to several icons is held once: kept and plain report the same cache key.
    EXPECT_EQ(kept->picture().cacheKey(), plain->picture().cacheKey());
}

// Each control becomes one accessible child whose index equals its creation index. Labels are
// StaticText named by their text, and icons are Graphic named by their accessible name; rectangles
// are in screen coordinates.
TEST(ControlSheetTest, AssistiveTechnologySeesOneChildPerControl)
{
    ControlSheet sheet;
    sheet.resize(400, 400);
    sheet.show();
    sheet.addLabel({10, 20}, QStringLiteral("id=1 Камень"), LabelFont(), Qt::black);
    sheet.addImage({55, 10}, QPixmap(), QStringLiteral("Камень"), QStringLiteral("Камень"));
    sheet.addImage({160, 10}, QPixmap(), QString(), QStringLiteral("Axe"));

    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(&sheet);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->childCount(), 3);
    struct Expected {
        QAccessible::Role role;
        QString name;
        QRect geometry;
    } expected[] = {
        {QAccessible::StaticText, QStringLiteral("id=1 Камень"), sheet.control(0)->geometry()},
        {QAccessible::Graphic, QStringLiteral("Камень"), QRect(55, 10, 105, 105)},
        {QAccessible::Graphic, QStringLiteral("Axe"), QRect(160, 10, 105, 105)},
    };
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *child = pane->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->isValid());
        EXPECT_EQ(child->role(), expected[i].role) << i;
        EXPECT_EQ(child->text(QAccessible::Name), expected[i].name) << i;
        EXPECT_EQ(child->rect(), QRect(sheet.mapToGlobal(expected[i].geometry.topLeft()),
                                       expected[i].geometry.size()))
            << i;
        EXPECT_EQ(child->parent(), pane);
        EXPECT_EQ(pane->indexOfChild(child), i);
        EXPECT_EQ(pane->child(i), child) << "made once, then kept";
    }
    EXPECT_EQ(pane->child(3), nullptr);
    EXPECT_EQ(pane->child(-1), nullptr);
    // The topmost control at a point: the second icon covers the label's end.
    EXPECT_EQ(
        pane->childAt(sheet.mapToGlobal(QPoint(60, 22)).x(), sheet.mapToGlobal(QPoint(60, 22)).y()),
        pane->child(1));
    // A point far from every control gives no child.
    EXPECT_EQ(pane->childAt(sheet.mapToGlobal(QPoint(390, 390)).x(),
                            sheet.mapToGlobal(QPoint(390, 390)).y()),
              nullptr);
}

} // namespace
