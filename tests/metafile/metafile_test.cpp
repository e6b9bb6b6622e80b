#include "metafile.h"

#include <clocale>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <glib.h>
#include <gtest/gtest.h>
#include <uemf.h>

#include "metafile_bytes.h"
#include "metafile_fixtures.h"
#include "test_files.h"

namespace {

const QColor kTransparent(0, 0, 0, 0);

// What GLib-based libraries (librsvg, Pango) log fails the running test: a
// warning means the input drove them off their safe path, as before the
// abort that fuzzing found, and the program must print nothing.
void FailOnLibraryMessage(const gchar *, GLogLevelFlags, const gchar *message, gpointer)
{
    ADD_FAILURE() << "library message: " << message;
}

GLogWriterOutput FailOnStructuredLibraryMessage(GLogLevelFlags level, const GLogField *fields,
                                                gsize count, gpointer)
{
    if ((level & (G_LOG_LEVEL_DEBUG | G_LOG_LEVEL_INFO)) == 0) {
        gchar *text = g_log_writer_format_fields(level, fields, count, FALSE);
        ADD_FAILURE() << "library message: " << text;
        g_free(text);
    }
    return G_LOG_WRITER_HANDLED;
}

// Puts a record of the given type (and no parameters but one word) in front
// of the enhanced fixture's EMR_EOF, which is its last 20 bytes.
QByteArray WithRecordBeforeEof(quint32 type)
{
    QByteArray bytes = MakeEnhancedMetafile();
    QByteArray record(12, '\0');
    Put32(record, 0, type);
    Put32(record, 4, 12);
    bytes.insert(bytes.size() - 20, record);
    Put32(bytes, 48, static_cast<quint32>(bytes.size()));
    return bytes;
}

// A fixture that lacks the record a case means to change would make the
// case test nothing: it fails the test instead.
[[noreturn]] void NoSuchRecord(const char *kind, quint32 type)
{
    throw std::logic_error(std::string("the fixture has no ") + kind + " record of type " +
                           std::to_string(type));
}

// Offset of the first record of the given type in an enhanced metafile.
qsizetype FindEnhancedRecord(const QByteArray &bytes, quint32 type)
{
    auto dword = [&](qsizetype at) {
        return quint32(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8 | uchar(bytes[at + 2]) << 16 |
                       quint32(uchar(bytes[at + 3])) << 24);
    };
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        if (dword(at) == type)
            return at;
        const quint32 size = dword(at + 4);
        if (size < 8)
            break;
        at += size;
    }
    NoSuchRecord("enhanced", type);
}

// Dark, mostly opaque pixels (text) inside the area.
int InkedPixels(const QImage &image, const QRect &area)
{
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor pixel = image.pixelColor(x, y);
                pixel.alpha() > 128 && pixel.lightness() < 96)
                ++inked;
    return inked;
}

// Offset of the first record with the given function in a placeable
// metafile.
qsizetype FindWindowsRecord(const QByteArray &bytes, quint16 function)
{
    auto word = [&](qsizetype at) { return quint32(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8); };
    for (qsizetype at = 22 + 18; at + 6 <= bytes.size();) {
        if (word(at + 4) == function)
            return at;
        const qsizetype size = qsizetype(word(at) | word(at + 2) << 16) * 2;
        if (size < 6)
            break;
        at += size;
    }
    NoSuchRecord("placeable", function);
}

// The detailed placeable fixture with a change to its bitmap's header (the
// bitmap follows 22 bytes of META_STRETCHDIB parameters).
QByteArray WithBitmapField(qsizetype field, quint32 value)
{
    QByteArray bytes = MakeDetailedPlaceableMetafile();
    const qsizetype record = FindWindowsRecord(bytes, 0x0F43); // META_STRETCHDIB
    Put32(bytes, record + 6 + 22 + field, value);
    return bytes;
}

QByteArray WithoutPlaceableHeader(const QByteArray &bytes)
{
    return bytes.mid(22);
}

// ---- Pictures that load ----

struct Picture {
    std::string name;
    std::function<QByteArray()> bytes;
    int width;
    int height;
    QPoint inside;  // a pixel of the filled rectangle
    QColor colour;  // its colour
    QPoint outside; // a pixel of the picture's transparent margin
};

void PrintTo(const Picture &picture, std::ostream *out)
{
    *out << picture.name;
}

class MetafilePicture : public testing::TestWithParam<Picture> {};

TEST_P(MetafilePicture, HasNaturalSizeAndColours)
{
    const Picture &picture = GetParam();
    const QImage image = DecodeMetafile(picture.bytes());
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.size(), QSize(picture.width, picture.height));
    EXPECT_EQ(image.pixelColor(picture.inside), picture.colour);
    EXPECT_EQ(image.pixelColor(picture.outside), kTransparent);
}

FixtureShape Shape(int pictureWidth, int pictureHeight, int left, int top, int width, int height,
                   QColor colour)
{
    FixtureShape shape;
    shape.pictureWidth = pictureWidth;
    shape.pictureHeight = pictureHeight;
    shape.left = left;
    shape.top = top;
    shape.width = width;
    shape.height = height;
    shape.red = static_cast<unsigned char>(colour.red());
    shape.green = static_cast<unsigned char>(colour.green());
    shape.blue = static_cast<unsigned char>(colour.blue());
    return shape;
}

FixtureShape Moved(FixtureShape shape, int originX, int originY)
{
    shape.originX = originX;
    shape.originY = originY;
    return shape;
}

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);

INSTANTIATE_TEST_SUITE_P(
    Decode, MetafilePicture,
    testing::Values(
        // The rectangle sits in the right half, so a picture stretched to its
        // drawing (instead of its frame) would fail the pixel checks.
        Picture{
            "EnhancedWide", [] { return MakeEnhancedMetafile(); }, 48, 24, {24, 12}, kRed, {2, 2}},
        Picture{"EnhancedTall",
                [] { return MakeEnhancedMetafile(Shape(24, 72, 12, 36, 10, 30, kBlue)); },
                24,
                72,
                {16, 50},
                kBlue,
                {16, 20}},
        // Clipping to the left half: what lies beyond it stays transparent.
        Picture{"EnhancedClipped",
                [] {
                    FixtureShape shape;
                    shape.clipWidth = 24;
                    return MakeEnhancedMetafile(shape);
                },
                48,
                24,
                {16, 12},
                kRed,
                {32, 12}},
        // Records that libUEMF cannot check are left out, and so is the
        // header's description, which libemf2svg reads without checking.
        Picture{"EnhancedWithUnknownRecord",
                [] { return WithRecordBeforeEof(500); },
                48,
                24,
                {24, 12},
                kRed,
                {2, 2}},
        Picture{"EnhancedWithEscapeRecord",
                [] { return WithRecordBeforeEof(U_EMR_EXTESCAPE); },
                48,
                24,
                {24, 12},
                kRed,
                {2, 2}},
        Picture{"EnhancedWithDescriptionOutside",
                [] {
                    QByteArray bytes = MakeEnhancedMetafile();
                    Put32(bytes, 60, 0x7FFFFFFF);
                    Put32(bytes, 64, 0x7FFFFFF0);
                    return bytes;
                },
                48,
                24,
                {24, 12},
                kRed,
                {2, 2}},
        Picture{"PlaceableTwips",
                [] { return MakePlaceableMetafile(); },
                48,
                24,
                {24, 12},
                kRed,
                {45, 22}},
        Picture{"PlaceableThousandPerInch",
                [] { return MakePlaceableMetafile(Shape(30, 60, 15, 30, 15, 30, kGreen), 1000); },
                30,
                60,
                {22, 45},
                kGreen,
                {7, 15}},
        Picture{"PlaceableBoxAwayFromOrigin",
                [] {
                    return MakePlaceableMetafile(
                        Moved(Shape(40, 40, 20, 0, 20, 20, kBlue), -3000, 5000));
                },
                40,
                40,
                {30, 10},
                kBlue,
                {10, 30}},
        // libwmf sizes a buffer from the header's largest-record field and
        // reads each record into it; a header that lies is corrected first.
        Picture{"PlaceableWithLyingLargestRecord",
                [] {
                    QByteArray bytes = MakePlaceableMetafile();
                    Put32(bytes, 22 + 12, 0xFFFFFFF0);
                    return bytes;
                },
                48,
                24,
                {24, 12},
                kRed,
                {2, 2}},
        Picture{"PlaceableWithTooSmallLargestRecord",
                [] {
                    QByteArray bytes = MakePlaceableMetafile();
                    Put32(bytes, 22 + 12, 3);
                    return bytes;
                },
                48,
                24,
                {24, 12},
                kRed,
                {2, 2}}),
    [](const testing::TestParamInfo<Picture> &info) { return info.param.name; });

TEST(MetafileEmpty, EnhancedWithoutDrawingIsTransparentFrame)
{
    // Bounds with right < left: nothing was drawn.
    QByteArray bytes = MakeEnhancedMetafile();
    Put32(bytes, 8, 10);
    Put32(bytes, 16, 5);
    const QImage image = DecodeMetafile(bytes);
    ASSERT_EQ(image.size(), QSize(48, 24));
    EXPECT_EQ(image.pixelColor(24, 12), kTransparent);
}

const struct {
    const char *name;
    QByteArray (*make)();
} kDetailedMakers[] = {{"enhanced", MakeDetailedEnhancedMetafile},
                       {"placeable", MakeDetailedPlaceableMetafile}};

// The detailed fixtures draw, in a 48 by 24 picture: a blue ellipse at the
// top left, a blue triangle at the top right, "Ab" in black after the
// ellipse and a 2 by 2 bitmap (red and green below, blue and cyan above)
// stretched over the 8 by 8 pixels of the bottom right corner.
TEST(MetafileDetailed, EveryPartReachesThePicture)
{
    for (const auto &maker : kDetailedMakers) {
        SCOPED_TRACE(maker.name);
        const QImage image = DecodeMetafile(maker.make());
        ASSERT_EQ(image.size(), QSize(48, 24));
        EXPECT_EQ(image.pixelColor(6, 6), kBlue);
        EXPECT_EQ(image.pixelColor(45, 2), kBlue);
        EXPECT_EQ(image.pixelColor(30, 20), kTransparent);

        const QColor bitmapCorner = image.pixelColor(40, 23);
        EXPECT_GT(bitmapCorner.red(), 200);
        EXPECT_LT(bitmapCorner.green(), 100);
        EXPECT_LT(bitmapCorner.blue(), 100);

        EXPECT_GT(InkedPixels(image, QRect(14, 2, 14, 11)), 10) << "no text drawn";
    }
}

// The bitmap checks below refuse only what they should: the detailed
// bitmap, found where they look for it, passes them with an image size of
// zero (allowed for uncompressed bitmaps) and with its exact size.
TEST(MetafileDetailed, BitmapWithinItsRecordLoads)
{
    EXPECT_EQ(DecodeMetafile(WithBitmapField(20, 0)).size(), QSize(48, 24));
    EXPECT_EQ(DecodeMetafile(WithBitmapField(20, 16)).size(), QSize(48, 24));
}

// ---- Under a locale with a decimal comma ----

// The converters print numbers into SVG with printf, which follows the C
// locale; Qt sets it from the environment, and most users run ru_RU, where
// 12.5 is written "12,5". Every picture must come out the same as under C.
class MetafileUnderDecimalComma : public testing::TestWithParam<Picture> {
protected:
    void SetUp() override
    {
        previous_ = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr)
            << "the ru_RU.UTF-8 locale is missing: tools/install-deps.sh makes it";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

    QImage DecodeUnderC(const QByteArray &bytes)
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        const QImage image = DecodeMetafile(bytes);
        std::setlocale(LC_ALL, "ru_RU.UTF-8");
        return image;
    }

private:
    std::string previous_;
};

TEST_P(MetafileUnderDecimalComma, DrawsAsUnderC)
{
    const Picture &picture = GetParam();
    const QByteArray bytes = picture.bytes();
    const QImage image = DecodeMetafile(bytes);
    ASSERT_EQ(image.size(), QSize(picture.width, picture.height));
    EXPECT_EQ(image.pixelColor(picture.inside), picture.colour);
    EXPECT_EQ(image.pixelColor(picture.outside), kTransparent);
    EXPECT_TRUE(image == DecodeUnderC(bytes)) << "differs from the picture under C";
}

INSTANTIATE_TEST_SUITE_P(
    Decode, MetafileUnderDecimalComma,
    testing::Values(
        Picture{"Enhanced", [] { return MakeEnhancedMetafile(); }, 48, 24, {24, 12}, kRed, {2, 2}},
        Picture{
            "Placeable", [] { return MakePlaceableMetafile(); }, 48, 24, {24, 12}, kRed, {2, 2}},
        // Text, a clipping path, an ellipse and an embedded bitmap: the
        // detailed pictures' blue ellipse and transparent middle.
        Picture{"EnhancedDetailed",
                [] { return MakeDetailedEnhancedMetafile(); },
                48,
                24,
                {6, 6},
                kBlue,
                {30, 20}},
        Picture{"PlaceableDetailed",
                [] { return MakeDetailedPlaceableMetafile(); },
                48,
                24,
                {6, 6},
                kBlue,
                {30, 20}}),
    [](const testing::TestParamInfo<Picture> &info) { return info.param.name; });

// ---- Exact colours ----

// Colours that are no SVG keyword: an SVG route that names colours by the
// nearest keyword draws (200, 100, 0) as chocolate (210, 105, 30) and
// (90, 0, 90) as purple (128, 0, 128).
const QColor kOrange(200, 100, 0);
const QColor kPlum(90, 0, 90);

struct ColourCase {
    std::string name;
    std::function<QByteArray()> bytes;
    QColor colour;
    // A pixel that the part covers whole; text is judged by all of its
    // opaque pixels instead.
    std::optional<QPoint> inside;
};

void PrintTo(const ColourCase &colourCase, std::ostream *out)
{
    *out << colourCase.name;
}

class MetafileColour : public testing::TestWithParam<ColourCase> {};

TEST_P(MetafileColour, IsExact)
{
    const ColourCase &colourCase = GetParam();
    const QImage image = DecodeMetafile(colourCase.bytes());
    ASSERT_EQ(image.size(), QSize(48, 24));
    EXPECT_EQ(image.pixelColor(45, 1), kTransparent);
    if (colourCase.inside) {
        EXPECT_EQ(image.pixelColor(*colourCase.inside), colourCase.colour);
        return;
    }
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() == 255) {
                ++opaque;
                EXPECT_EQ(pixel, colourCase.colour) << "at " << x << ", " << y;
            }
    EXPECT_GT(opaque, 20) << "no text drawn";
}

ColourCase PlaceableColour(const char *name, ColourPart part, QColor colour,
                           std::optional<QPoint> inside)
{
    return {name,
            [=] {
                return MakePlaceableColourMetafile(part, uchar(colour.red()), uchar(colour.green()),
                                                   uchar(colour.blue()));
            },
            colour, inside};
}

INSTANTIATE_TEST_SUITE_P(
    Decode, MetafileColour,
    testing::Values(
        // Inside the rectangle; on the middle of its left edge, which the
        // 6 pixel pen covers from 5 to 11; in the stretched bitmap.
        PlaceableColour("PlaceableFillOrange", ColourPart::Fill, kOrange, QPoint(24, 12)),
        PlaceableColour("PlaceableFillPlum", ColourPart::Fill, kPlum, QPoint(24, 12)),
        PlaceableColour("PlaceablePenOrange", ColourPart::Pen, kOrange, QPoint(8, 12)),
        PlaceableColour("PlaceablePenPlum", ColourPart::Pen, kPlum, QPoint(8, 12)),
        PlaceableColour("PlaceableTextOrange", ColourPart::Text, kOrange, std::nullopt),
        PlaceableColour("PlaceableTextPlum", ColourPart::Text, kPlum, std::nullopt),
        PlaceableColour("PlaceableBitmapOrange", ColourPart::Bitmap, kOrange, QPoint(24, 12)),
        PlaceableColour("PlaceableBitmapPlum", ColourPart::Bitmap, kPlum, QPoint(24, 12)),
        // Enhanced metafiles keep their colours through libemf2svg.
        ColourCase{"EnhancedFillOrange",
                   [] { return MakeEnhancedMetafile(Shape(48, 24, 8, 4, 32, 16, kOrange)); },
                   kOrange, QPoint(24, 12)},
        ColourCase{"EnhancedFillPlum",
                   [] { return MakeEnhancedMetafile(Shape(48, 24, 8, 4, 32, 16, kPlum)); }, kPlum,
                   QPoint(24, 12)}),
    [](const testing::TestParamInfo<ColourCase> &info) { return info.param.name; });

// ---- The shapes that only some icons use ----

struct ShapeProbe {
    std::string name;
    QPoint at;
    QColor colour; // transparent where the shape must not reach
};

void PrintTo(const ShapeProbe &probe, std::ostream *out)
{
    *out << probe.name;
}

class MetafileShapes : public testing::TestWithParam<ShapeProbe> {};

// See MakeShapesPlaceableMetafile() for where each shape lies.
TEST_P(MetafileShapes, ReachTheirPlace)
{
    static const QImage image = DecodeMetafile(MakeShapesPlaceableMetafile());
    ASSERT_EQ(image.size(), QSize(96, 48));
    EXPECT_EQ(image.pixelColor(GetParam().at), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(
    Decode, MetafileShapes,
    testing::Values(
        // Arcs run counter-clockwise from their start to their end.
        ShapeProbe{"PieTopRight", {18, 6}, kOrange},
        ShapeProbe{"PieNotTopLeft", {6, 6}, kTransparent},
        ShapeProbe{"PieNotBottomLeft", {6, 18}, kTransparent},
        ShapeProbe{"ChordTop", {36, 6}, kOrange},
        ShapeProbe{"ChordNotBottom", {36, 18}, kTransparent}, ShapeProbe{"ArcTop", {60, 0}, kPlum},
        ShapeProbe{"ArcNotFilled", {60, 8}, kTransparent},
        ShapeProbe{"ArcNotBottom", {60, 23}, kTransparent},
        ShapeProbe{"PolyPolygonFirst", {5, 33}, kOrange},
        ShapeProbe{"PolyPolygonSecond", {17, 33}, kOrange},
        ShapeProbe{"PolyPolygonBetween", {11, 33}, kTransparent},
        ShapeProbe{"PatternBlockTransfer", {29, 33}, kOrange},
        ShapeProbe{"BitmapPattern", {55, 33}, kPlum}, ShapeProbe{"Region", {67, 33}, kOrange},
        ShapeProbe{"Pixel", {80, 30}, kPlum}, ShapeProbe{"NextToPixel", {81, 30}, kTransparent}),
    [](const testing::TestParamInfo<ShapeProbe> &info) { return info.param.name; });

// A hatch has lines in its colour and gaps between them, which the
// background mode TRANSPARENT leaves clear.
TEST(MetafileShapes, HatchHasLinesAndGaps)
{
    const QImage image = DecodeMetafile(MakeShapesPlaceableMetafile());
    int lines = 0;
    int gaps = 0;
    for (int y = 29; y < 39; ++y)
        for (int x = 37; x < 47; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            lines += pixel == kPlum;
            gaps += pixel == kTransparent;
        }
    EXPECT_GT(lines, 5);
    EXPECT_GT(gaps, 5);
}

// ---- Files that are refused ----

struct Broken {
    std::string name;
    std::function<QByteArray()> bytes;
};

void PrintTo(const Broken &broken, std::ostream *out)
{
    *out << broken.name;
}

class MetafileBroken : public testing::TestWithParam<Broken> {};

TEST_P(MetafileBroken, IsNotValid)
{
    const QByteArray bytes = GetParam().bytes();
    try {
        DecodeMetafile(bytes);
        FAIL() << "decoded";
    } catch (const MetafileError &error) {
        EXPECT_STREQ(error.what(), "Metafile is not valid");
    }
}

QByteArray Emf(const std::function<void(QByteArray &)> &change)
{
    QByteArray bytes = MakeEnhancedMetafile();
    change(bytes);
    return bytes;
}

QByteArray Wmf(const std::function<void(QByteArray &)> &change)
{
    QByteArray bytes = MakePlaceableMetafile();
    change(bytes);
    return bytes;
}

// Offsets of the enhanced fixture's records: header (108 bytes), brush,
// select, pen, select, rectangle, EOF.
constexpr qsizetype kEmfFirstRecordAfterHeader = 108;
// The placeable fixture's first record follows the two headers.
constexpr qsizetype kWmfFirstRecord = 22 + 18;

INSTANTIATE_TEST_SUITE_P(
    Decode, MetafileBroken,
    testing::Values(
        Broken{"Empty", [] { return QByteArray(); }},
        Broken{"Text", [] { return QByteArray("just some text, not a picture"); }},
        Broken{"EnhancedTruncated", [] { return MakeEnhancedMetafile().chopped(20); }},
        Broken{"EnhancedHeaderOnly", [] { return MakeEnhancedMetafile().left(88); }},
        Broken{"EnhancedWrongSignature", [] { return Emf([](QByteArray &b) { b[41] = 'X'; }); }},
        Broken{"EnhancedWrongRecordType",
               [] { return Emf([](QByteArray &b) { Put32(b, 0, 2); }); }},
        Broken{"EnhancedFileSizeBeyondFile",
               [] { return Emf([](QByteArray &b) { Put32(b, 48, b.size() + 4); }); }},
        Broken{"EnhancedHeaderSizeTooSmall",
               [] { return Emf([](QByteArray &b) { Put32(b, 4, 40); }); }},
        Broken{"EnhancedRecordBeyondFile",
               [] {
                   return Emf(
                       [](QByteArray &b) { Put32(b, kEmfFirstRecordAfterHeader + 4, 0x10000); });
               }},
        Broken{
            "EnhancedRecordSizeZero",
            [] { return Emf([](QByteArray &b) { Put32(b, kEmfFirstRecordAfterHeader + 4, 0); }); }},
        Broken{"EnhancedRecordSizeOdd",
               [] {
                   return Emf([](QByteArray &b) { Put32(b, kEmfFirstRecordAfterHeader + 4, 25); });
               }},
        Broken{"EnhancedSecondHeader",
               [] { return Emf([](QByteArray &b) { Put32(b, kEmfFirstRecordAfterHeader, 1); }); }},
        Broken{"EnhancedFrameEmpty", [] { return Emf([](QByteArray &b) { Put32(b, 32, 0); }); }},
        Broken{"EnhancedFrameInverted",
               [] { return Emf([](QByteArray &b) { Put32(b, 36, quint32(-635)); }); }},
        Broken{"EnhancedFrameHuge",
               [] { return Emf([](QByteArray &b) { Put32(b, 32, 2540 * 100); }); }},
        Broken{"EnhancedBoundsHuge",
               [] {
                   return Emf([](QByteArray &b) {
                       Put32(b, 8, quint32(INT32_MIN));
                       Put32(b, 16, INT32_MAX);
                   });
               }},
        Broken{"PlaceableTruncated", [] { return MakePlaceableMetafile().chopped(10); }},
        Broken{"PlaceableHeaderOnly", [] { return MakePlaceableMetafile().left(22); }},
        Broken{"PlaceableWrongKey", [] { return Wmf([](QByteArray &b) { b[0] = 0; }); }},
        Broken{"PlaceableWrongChecksum",
               [] { return Wmf([](QByteArray &b) { b[20] = char(b[20] ^ 1); }); }},
        Broken{"PlaceableZeroInch",
               [] {
                   return Wmf([](QByteArray &b) {
                       Put16(b, 14, 0);
                       UpdatePlaceableChecksum(b);
                   });
               }},
        Broken{"PlaceableRecordBeyondFile",
               [] { return Wmf([](QByteArray &b) { Put32(b, kWmfFirstRecord, 0x8000); }); }},
        Broken{"PlaceableRecordTooShort",
               [] { return Wmf([](QByteArray &b) { Put32(b, kWmfFirstRecord, 2); }); }},
        Broken{"PlaceableWrongHeaderSize",
               [] { return Wmf([](QByteArray &b) { Put16(b, 24, 12); }); }},
        // libwmf allocates what a bitmap header claims (a fuzzer finding:
        // an image size of 2.5 GB).
        Broken{"PlaceableBitmapImageSizeBeyondRecord",
               [] { return WithBitmapField(20, 0x9AC6CD10); }},
        Broken{"PlaceableBitmapHuge", [] { return WithBitmapField(4, 100000); }},
        Broken{"PlaceableBitmapWidthZero", [] { return WithBitmapField(4, 0); }},
        Broken{"PlaceableBitmapTallerThanItsPixels", [] { return WithBitmapField(8, 40); }},
        Broken{"PlaceableBitmapOddBitCount", [] { return WithBitmapField(12, 0x00070001); }},
        Broken{"PlaceableBitmapHeaderBeyondRecord", [] { return WithBitmapField(0, 4000); }},
        // librsvg aborted on text beyond Pango's size range (a fuzzer
        // finding); text far larger than any icon is refused.
        Broken{"EnhancedHugeFont",
               [] {
                   QByteArray bytes = MakeDetailedEnhancedMetafile();
                   const qsizetype record = FindEnhancedRecord(bytes, U_EMR_EXTCREATEFONTINDIRECTW);
                   Put32(bytes, record + 12, quint32(-3000000)); // lfHeight
                   return bytes;
               }},
        // A reference device of one pixel over 254 mm stretches the picture
        // 960 times upright; librsvg then asked Pango for text far beyond
        // FreeType's range (a fuzzer finding).
        Broken{"EnhancedTextStretchedByReferenceDevice",
               [] {
                   QByteArray bytes = MakeDetailedEnhancedMetafile();
                   Put32(bytes, 76, 1); // szlDevice.cy
                   return bytes;
               }},
        Broken{"PlaceableHugeFont",
               [] {
                   QByteArray bytes = MakeDetailedPlaceableMetafile();
                   const qsizetype record =
                       FindWindowsRecord(bytes, 0x02FB);      // META_CREATEFONTINDIRECT
                   Put16(bytes, record + 6, quint16(-32000)); // height
                   return bytes;
               }},
        Broken{"WindowsMetafileWithoutPlaceableHeader",
               [] { return WithoutPlaceableHeader(MakePlaceableMetafile()); }},
        Broken{"TooLarge",
               [] { return MakeEnhancedMetafile() + QByteArray(5 * 1024 * 1024, '\0'); }}),
    [](const testing::TestParamInfo<Broken> &info) { return info.param.name; });

// ---- Work: what once took minutes is drawn at once or refused ----

// A pattern brush's image is built once, then reused by every fill: each
// fill still shows the pattern's own pixels (one-pixel stripes, black on
// even columns), and a brush made after another was deleted shows its own.
TEST(MetafilePattern, EveryFillShowsItsBrush)
{
    const QImage image = DecodeMetafile(MakePatternFillsPlaceable(64, 64));
    ASSERT_EQ(image.size(), QSize(32, 32));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(image.pixelColor(x, y), x % 2 == 0 ? QColor(Qt::black) : QColor(Qt::white))
                << x << ", " << y;
    EXPECT_EQ(image.pixelColor(0, 2), kTransparent);
}

TEST(MetafilePattern, BrushAfterADeletedOneKeepsItsOwnImage)
{
    const QImage image = DecodeMetafile(MakeTwoPatternsPlaceable());
    EXPECT_EQ(image.pixelColor(3, 3), kRed);
    EXPECT_EQ(image.pixelColor(12, 3), kBlue);
}

// The record at `record`, of `size` bytes, written `copies` more times
// after itself; an enhanced metafile's header counts them.
QByteArray WithCopies(QByteArray bytes, qsizetype record, qsizetype size, int copies, bool enhanced)
{
    const QByteArray one = bytes.mid(record, size);
    bytes.insert(record + size, one.repeated(copies));
    if (enhanced) {
        Put32(bytes, 48, static_cast<quint32>(bytes.size()));
        Put32(bytes, 52, static_cast<quint32>(uchar(bytes[52]) | uchar(bytes[53]) << 8) + copies);
    }
    return bytes;
}

// The first record of a placeable metafile with the given function, there
// `copies` times.
QByteArray RepeatedPlaceableRecord(const QByteArray &bytes, quint16 function, int copies)
{
    const qsizetype record = FindWindowsRecord(bytes, function);
    const qsizetype size = 2 * qsizetype(uchar(bytes[record]) | uchar(bytes[record + 1]) << 8);
    return WithCopies(bytes, record, size, copies - 1, false);
}

// A picture of `side` pixels filled whole by `fills` rectangles.
QByteArray FullFills(bool enhanced, int side, int fills)
{
    const FixtureShape shape = Shape(side, side, 0, 0, side, side, kRed);
    if (enhanced) {
        const QByteArray bytes = MakeEnhancedMetafile(shape);
        return WithCopies(bytes, FindEnhancedRecord(bytes, U_EMR_RECTANGLE), 24, fills - 1, true);
    }
    const QByteArray bytes = MakePlaceableMetafile(shape, 96);
    return WithCopies(bytes, FindWindowsRecord(bytes, 0x041B), 14, fills - 1, false);
}

struct Work {
    std::string name;
    std::function<QByteArray()> bytes;
    bool drawn; // or refused as too complex
};

void PrintTo(const Work &work, std::ostream *out)
{
    *out << work.name;
}

class MetafileWork : public testing::TestWithParam<Work> {};

TEST_P(MetafileWork, IsDrawnOrRefusedAsTooComplex)
{
    const Work &work = GetParam();
    try {
        const QImage image = DecodeMetafile(work.bytes());
        EXPECT_TRUE(work.drawn) << "drawn, " << image.width() << " x " << image.height();
        EXPECT_FALSE(image.isNull());
    } catch (const MetafileError &error) {
        EXPECT_FALSE(work.drawn) << "refused: " << error.what();
        EXPECT_STREQ(error.what(), "Metafile is too complex to draw");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decode, MetafileWork,
    testing::Values(
        // Each fill once read all 4 million pixels of the brush again.
        Work{"PatternOfAPlaceableUsedByTwoThousandFills",
             [] { return MakePatternFillsPlaceable(2048, 2000); }, true},
        // librsvg draws the whole tile for every fill.
        Work{"PatternOfAnEnhancedUsedByEightThousandFills",
             [] { return MakePatternFillsEnhanced(1024, 8000); }, false},
        Work{"PatternOfAnEnhancedUsedByAFewFills",
             [] { return MakePatternFillsEnhanced(1024, 16); }, true},
        Work{"PlaceableLargePictureFilledAThousandTimes",
             [] { return FullFills(false, 2048, 1000); }, false},
        Work{"EnhancedLargePictureFilledAThousandTimes", [] { return FullFills(true, 2048, 1000); },
             false},
        Work{"PlaceableLargePictureFilledTenTimes", [] { return FullFills(false, 2048, 10); },
             true},
        Work{"EnhancedLargePictureFilledTenTimes", [] { return FullFills(true, 2048, 10); }, true},
        // A few bytes of compressed bitmap that claim 4 million pixels.
        Work{"CompressedPatternOfAPlaceable",
             [] { return MakeCompressedPatternFillsPlaceable(2048, 100); }, true},
        // Every edge crosses the others on every row: the rasterizers'
        // work grows with the square of the corners.
        Work{"PlaceableScribbleOfThreeThousandCorners",
             [] { return MakePolygonPlaceable(256, 3000, true); }, false},
        Work{"EnhancedScribbleOfThreeThousandCorners",
             [] { return MakePolygonEnhanced(256, 3000, true); }, false},
        Work{"PlaceableScribbleOfAThousandCornersOnALargePicture",
             [] { return MakePolygonPlaceable(2048, 1000, true); }, false},
        Work{"PlaceableCircleOfThreeThousandCorners",
             [] { return MakePolygonPlaceable(256, 3000, false); }, true},
        Work{"EnhancedCircleOfThreeHundredCorners",
             [] { return MakePolygonEnhanced(256, 300, false); }, true},
        // Found by fuzzing: records repeated tens of thousands of times.
        // libwmf looks through all it keeps at each free, and keeps
        // something for each clipping rectangle and saved state.
        Work{"PlaceableThirtySevenThousandClippingRectangles",
             [] { return RepeatedPlaceableRecord(MakeDetailedPlaceableMetafile(), 0x0416, 37000); },
             false},
        Work{"PlaceableTwentyThousandSavedStates",
             [] { return RepeatedPlaceableRecord(MakeDetailedPlaceableMetafile(), 0x001E, 20000); },
             false},
        Work{"PlaceableThirtySevenThousandLinesOfText",
             [] { return RepeatedPlaceableRecord(MakeDetailedPlaceableMetafile(), 0x0521, 37000); },
             false},
        Work{"PlaceableFourteenThousandSavedStates",
             [] { return RepeatedPlaceableRecord(MakeDetailedPlaceableMetafile(), 0x001E, 14000); },
             false},
        Work{"PlaceableTwelveThousandPolyPolygons",
             [] { return RepeatedPlaceableRecord(MakeShapesPlaceableMetafile(), 0x0538, 12000); },
             false},
        // Qt's rasterizer goes through every row a line crosses, on the
        // picture or far below it.
        Work{"PlaceableTwentySixThousandLinesFarBelowThePicture",
             [] {
                 // META_POLYLINE of (0, 8215), (10, 14), (10, 23).
                 const QByteArray line("\x0A\x00\x00\x00\x25\x03\x03\x00\x00\x00\x17\x20"
                                       "\x0A\x00\x0E\x00\x0A\x00\x17\x00",
                                       20);
                 QByteArray bytes = MakeDetailedPlaceableMetafile();
                 bytes.insert(bytes.size() - 6, line.repeated(26000));
                 return bytes;
             },
             false},
        // Each brush's compressed bitmap decoded to 16 MB and kept.
        Work{"PlaceableEightyCompressedPatternBrushes",
             [] {
                 return RepeatedPlaceableRecord(MakeCompressedPatternFillsPlaceable(2048, 2),
                                                0x0142, 80);
             },
             false},
        // As large as honest icons get.
        Work{"LargeIconPlaceable", [] { return MakeLargeIconPlaceable(256, 3000); }, true},
        Work{"LargeIconEnhanced", [] { return MakeLargeIconEnhanced(256, 3000); }, true},
        Work{"LargeBitmapIconPlaceable", [] { return MakeLargeIconPlaceable(1024, 500); }, true},
        Work{"LargeBitmapIconEnhanced", [] { return MakeLargeIconEnhanced(1024, 500); }, true}),
    [](const auto &info) { return info.param.name; });

// ---- Text in each Windows character set ----

struct CharsetCase {
    unsigned charset;
    const char *bytes;
    const char16_t *text;
};

TEST(MetafileCharset, ReadAsWindowsReadsIt)
{
    const CharsetCase cases[] = {
        {0, "caf\xE9 \x80", u"caf\u00E9 \u20AC"},               // ANSI: Windows-1252
        {1, "caf\xE9", u"caf\u00E9"},                           // DEFAULT: Windows-1252
        {2, "\xE0\x41", u"\u00E0A"},                            // SYMBOL: the byte is the code
        {77, "\x8A\xA5", u"\u00E4\u2022"},                      // MAC: Mac Roman
        {128, "\x93\xFA\x96\x7B", u"\u65E5\u672C"},             // SHIFTJIS
        {129, "\xC7\xD1", u"\uD55C"},                           // HANGUL
        {134, "\xD6\xD0", u"\u4E2D"},                           // GB2312
        {136, "\xA4\xA4", u"\u4E2D"},                           // CHINESEBIG5
        {161, "\xC1\xE8\xDE", u"\u0391\u03B8\u03AE"},           // GREEK: Windows-1253
        {162, "\xD0\xFD\xDE", u"\u011E\u0131\u015E"},           // TURKISH: Windows-1254
        {163, "\xE0\xD2", u"\u00E0\u0309"},                     // VIETNAMESE: Windows-1258
        {177, "\xF9\xEC\xE5\xED", u"\u05E9\u05DC\u05D5\u05DD"}, // HEBREW: Windows-1255
        {178, "\xD3\xE1\xC7\xE3", u"\u0633\u0644\u0627\u0645"}, // ARABIC: Windows-1256
        {186, "\xC0\xE6\xFE", u"\u0104\u0119\u017E"},           // BALTIC: Windows-1257
        {204, "\xCF\xF0\xE8", u"\u041F\u0440\u0438"},           // RUSSIAN: Windows-1251
        {222, "\xA1", u"\u0E01"},                               // THAI: Windows-874
        {238, "\x8A\xE8\xB9", u"\u0160\u010D\u0105"},           // EASTEUROPE: Windows-1250
        {255, "\xB0\xC4", u"\u2591\u2500"},                     // OEM: code page 437
        {99, "caf\xE9", u"caf\u00E9"},                          // unknown: Windows-1252
    };
    for (const CharsetCase &c : cases)
        EXPECT_EQ(metafile::TextInCharset(c.bytes, c.charset), QString::fromUtf16(c.text))
            << "charset " << c.charset;
}

// Inputs that once crashed, hung or exhausted memory, kept as found, each
// with what it gives now: a picture of its size, or (an empty size) the
// error. A finding added to the folder needs its row here.
TEST(MetafileFindings, EachGivesItsOutcome)
{
    const std::map<QString, QSize> outcomes = {
        {QStringLiteral("emf-glyph-index-text-fcfini.emf"), QSize()},
        {QStringLiteral("emf-text-huge-font-rsvg-panic.emf"), QSize()},
        {QStringLiteral("emf-text-stretched-pango-size.emf"), QSize()},
        {QStringLiteral("wmf-bitmap-image-size-10gb.wmf"), QSize()},
    };
    const QDir folder(QStringLiteral(FINDINGS_DIR));
    for (const QString &name : folder.entryList(QDir::Files))
        EXPECT_TRUE(outcomes.contains(name)) << name.toStdString() << " has no outcome";
    for (const auto &[name, size] : outcomes) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        try {
            const QImage image = DecodeMetafile(bytes);
            EXPECT_EQ(image.size(), size)
                << "decoded to " << image.width() << " x " << image.height();
        } catch (const MetafileError &error) {
            EXPECT_FALSE(size.isValid()) << "refused";
            EXPECT_STREQ(error.what(), "Metafile is not valid");
        }
    }
}

// Text by glyph index made libemf2svg shut fontconfig down under Qt's feet
// (a fuzzer finding): once Qt has drawn text, a second such metafile
// aborted. The text is left out, the rest is drawn.
TEST(MetafileFindings, GlyphIndexTextLeavesFontsAlone)
{
    QByteArray bytes = MakeDetailedEnhancedMetafile();
    const qsizetype record = FindEnhancedRecord(bytes, U_EMR_EXTTEXTOUTW);
    Put32(bytes, record + 52, 0x10); // ETO_GLYPH_INDEX
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_FALSE(DecodeMetafile(MakeDetailedPlaceableMetafile()).isNull()); // Qt draws text
        const QImage image = DecodeMetafile(bytes);
        ASSERT_EQ(image.size(), QSize(48, 24));
        EXPECT_EQ(image.pixelColor(6, 6), kBlue);
        EXPECT_EQ(InkedPixels(image, QRect(14, 2, 14, 11)), 0);
    }
}

} // namespace

// Text inside a metafile is drawn with Qt's fonts, which need the
// application object; the tests need no display.
int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    g_log_set_default_handler(FailOnLibraryMessage, nullptr);
    g_log_set_writer_func(FailOnStructuredLibraryMessage, nullptr, nullptr);
    return RUN_ALL_TESTS();
}
