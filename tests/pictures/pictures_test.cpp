/*
 * Tests the picture loader against files written into a throwaway mod folder: bitmaps and icons
 * picked by extension, metafiles told apart by their bytes, failures thrown as PictureError with
 * exact texts, and null pixmaps for paths that name no file. Two parameterised tables cover
 * loading or refusing and which image of an icon file is shown; the icon files are assembled byte
 * by byte by IconFileBytes from IconBitmapBytes or PngBytes. The remaining tests check that
 * decoded pictures and failures are cached across spellings of a path, that huge headers and
 * sparse metafiles are refused without their memory, that unreadable files are named in full, and
 * that a missing metafile decoder module fails only metafiles. Each test builds its own ModFolder
 * and Pictures, so no cache carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include <QBuffer>

#include <sys/resource.h>
#include <sys/stat.h>

#include "definitions.h"
#include "metafile_fixtures.h"
#include "metafile_loader.h"
#include "mod_folder.h"
#include "picture_files.h"
#include "pictures.h"
#include "test_files.h"
#include "window_fixtures.h"
#include "windows1251.h"

namespace {

// A BMP whose header claims `width` x `height` pixels of 24 bits, with only a
// few bytes of pixels behind it.
std::string BitmapHeader(int32_t width, int32_t height)
{
    // 54 bytes are the 14-byte file header and the 40-byte info header; the 16 zero bytes after
    // them are far fewer than the claimed pixels need, so only a loader that trusts the header
    // would try to allocate them.
    std::string bytes(54 + 16, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The size field holds the real 70 bytes, not what the claimed pixels would need.
    Put32(bytes, 2, uint32_t(bytes.size()));
    Put32(bytes, 10, 54); // pixels start here
    Put32(bytes, 14, 40); // BITMAPINFOHEADER
    // Negative sizes reach the header through the cast as two's complement, so -5 is stored as
    // 0xFFFFFFFB and the NegativeBitmapSize row gets a header whose width reads as negative.
    Put32(bytes, 18, uint32_t(width));
    Put32(bytes, 22, uint32_t(height));
    Put16(bytes, 26, 1);  // planes
    Put16(bytes, 28, 24); // bits per pixel
    return bytes;
}

// Qt reads 24-bit pixels into 4 bytes each: 5000 x 5000 claims 100 MB,
// beyond our limit but within Qt's own, so only ours refuses it.
constexpr int32_t BeyondOurLimitSide = 5000;
// 5000 * 5000 * 4 is 100,000,000 bytes: the first assert keeps it above the program's limit, the
// second below 128 MiB (134,217,728 bytes), so the BitmapHeaderBeyondOurLimitOnly row is refused
// by our limit and not by Qt's.
static_assert(int64_t(BeyondOurLimitSide) * BeyondOurLimitSide * 4 >
              AllocationLimitMegabytes * 1048576ll);
static_assert(int64_t(BeyondOurLimitSide) * BeyondOurLimitSide * 4 < 128 * 1048576ll);

// One row of the load table: the file to write, the path to load, and either the exact error text
// or the size expected.
struct PictureCase {
    const char *name;
    const char *file; // written into the mod folder, "" for none
    std::string bytes;
    const char *modPath; // as an "icon=" line gives it
    const char *error;   // "" when it loads
    QSize size;          // of the picture when it loads; invalid: no picture
};

// gtest prints a parameter with this on failure; printing only the name keeps the raw bytes out of
// the log.
void PrintTo(const PictureCase &pictureCase, std::ostream *out)
{
    *out << pictureCase.name;
}

class PictureLoadTest : public ::testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override { ResetDefinitions(); }
};

TEST_P(PictureLoadTest, LoadsOrRefusesAsTheFileDeserves)
{
    const PictureCase &c = GetParam();
    ModFolder mod;
    // An empty file name writes nothing, so the path names no file; "gfx/folder.bmp/x" makes
    // gfx/folder.bmp a folder, which must load as no picture rather than fail.
    if (*c.file)
        mod.Write(c.file, c.bytes);
    Pictures pictures;
    // A row with an error must throw exactly that text; returning skips the size check, which has
    // no picture to look at.
    if (*c.error) {
        try {
            pictures.load(c.modPath);
            ADD_FAILURE() << "no error, expected " << c.error;
        } catch (const PictureError &error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        return;
    }
    // An invalid size ({}) marks rows that load without an error but give a null pixmap: missing
    // file, empty path, folder.
    const QPixmap picture = pictures.load(c.modPath);
    if (c.size.isValid())
        EXPECT_EQ(picture.size(), c.size);
    else
        EXPECT_TRUE(picture.isNull());
}

const QColor Grey(128, 128, 128);

// Row names become the test names. The error quotes the extension as written (.PNG), reports "(.)"
// for a name without a dot even inside a dotted folder, and bitmaps and icons are decoded by their
// extension, so an icon named .bmp fails as a bitmap.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureLoadTest,
    ::testing::Values(
        PictureCase{
            "Bitmap", "gfx/stone.bmp", BitmapBytes({32, 32}, Grey), "gfx\\stone.bmp", "", {32, 32}},
        PictureCase{"AnyLetterCase",
                    "gfx/stone.bmp",
                    BitmapBytes({20, 10}, Grey),
                    "GFX\\Stone.BMP",
                    "",
                    {20, 10}},
        PictureCase{
            "Icon", "gfx/leaf.ico", IconBytes({16, 16}, Grey), "gfx\\leaf.ico", "", {16, 16}},
        PictureCase{"LargerThanTheControl",
                    "big.bmp",
                    BitmapBytes({200, 150}, Grey),
                    "big.bmp",
                    "",
                    {200, 150}},
        PictureCase{"MissingFile", "", "", "gfx\\none.bmp", "", {}},
        PictureCase{"EmptyPath", "", "", "", "", {}},
        PictureCase{"FolderIsNoFile", "gfx/folder.bmp/x", "", "gfx\\folder.bmp", "", {}},
        PictureCase{"UnknownExtension",
                    "gfx/stone.png",
                    BitmapBytes({8, 8}, Grey),
                    "gfx\\stone.png",
                    "Unknown picture file extension (.png)",
                    {}},
        PictureCase{"ExtensionAsWritten",
                    "gfx/stone.png",
                    BitmapBytes({8, 8}, Grey),
                    "gfx\\STONE.PNG",
                    "Unknown picture file extension (.PNG)",
                    {}},
        PictureCase{"NoExtension",
                    "gfx/stone",
                    BitmapBytes({8, 8}, Grey),
                    "gfx\\stone",
                    "Unknown picture file extension (.)",
                    {}},
        PictureCase{"DotInTheFolderOnly",
                    "gfx.old/stone",
                    BitmapBytes({8, 8}, Grey),
                    "gfx.old\\stone",
                    "Unknown picture file extension (.)",
                    {}},
        PictureCase{"BrokenBitmap",
                    "bad.bmp",
                    "BM this is no bitmap",
                    "bad.bmp",
                    "Bitmap image is not valid",
                    {}},
        PictureCase{"EmptyBitmap", "empty.bmp", "", "empty.bmp", "Bitmap image is not valid", {}},
        PictureCase{"IconNamedBitmap",
                    "leaf.bmp",
                    IconBytes({16, 16}, Grey),
                    "leaf.bmp",
                    "Bitmap image is not valid",
                    {}},
        PictureCase{"HugeBitmapHeader",
                    "huge.bmp",
                    BitmapHeader(60000, 60000),
                    "huge.bmp",
                    "Bitmap image is not valid",
                    {}},
        PictureCase{"BitmapHeaderBeyondOurLimitOnly",
                    "big.bmp",
                    BitmapHeader(BeyondOurLimitSide, BeyondOurLimitSide),
                    "big.bmp",
                    "Bitmap image is not valid",
                    {}},
        PictureCase{"NegativeBitmapSize",
                    "neg.bmp",
                    BitmapHeader(-5, 8),
                    "neg.bmp",
                    "Bitmap image is not valid",
                    {}},
        PictureCase{"BrokenIcon",
                    "bad.ico",
                    std::string("\0\0\1\0\1\0garbage", 13),
                    "bad.ico",
                    "Icon image is not valid",
                    {}},
        PictureCase{"BitmapNamedIcon",
                    "stone.ico",
                    BitmapBytes({8, 8}, Grey),
                    "stone.ico",
                    "Icon image is not valid",
                    {}},
        PictureCase{
            "BrokenMetafile", "bad.emf", "not a metafile", "bad.emf", "Metafile is not valid", {}},
        PictureCase{"BrokenWindowsMetafile",
                    "bad.WMF",
                    "not a metafile",
                    "bad.WMF",
                    "Metafile is not valid",
                    {}},
        // A pattern brush that librsvg would draw whole for every fill.
        PictureCase{"TooComplexMetafile",
                    "dear.emf",
                    MakePatternFillsEnhanced(1024, 2100).toStdString(),
                    "dear.emf",
                    "Metafile is too complex to draw",
                    {}}),
    [](const ::testing::TestParamInfo<PictureCase> &info) { return std::string(info.param.name); });

// One image of an icon file made for a test: every pixel of one colour.
struct IconImage {
    // IconFileBytes writes 256 as 0 in the one-byte directory fields.
    int size; // width and height; 256 is written as 0
    int bits; // 1, 4, 8 or 32 bits per pixel
    QColor color;
    bool png = false;      // stored as PNG (32 bits) rather than as a bitmap
    // With oldStyle the directory's bit count is 0, so the depth can be told only from the colour
    // count byte (2^bits below 8 bits).
    bool oldStyle = false; // bit count 0 in the directory, only the colour count
};

// Appends `value` as `size` little-endian bytes.
void Put(std::string &bytes, uint32_t value, int size)
{
    // The string is grown first so PutLittleEndian writes into place; Put(bytes, 40, 4) appends 28
    // 00 00 00.
    const size_t at = bytes.size();
    bytes.resize(at + size_t(size));
    PutLittleEndian(bytes, at, value, size);
}

std::string PngBytes(int size, QColor color)
{
    // Icon files may hold PNG images directly; this encodes a one-colour square into memory
    // through a QBuffer.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
}

// A bitmap as an icon holds it: the header with twice the height, the
// palette, the colour pixels (every one palette entry 0, or the colour),
// then the all-opaque AND mask.
std::string IconBitmapBytes(const IconImage &image)
{
    std::string bytes;
    // The 40-byte info header; the height is doubled because an icon bitmap holds the colour rows
    // and then the mask rows. The six zero dwords below leave compression, image size, resolution
    // and colour counts unset.
    Put(bytes, 40, 4);
    Put(bytes, uint32_t(image.size), 4);
    Put(bytes, uint32_t(image.size * 2), 4);
    Put(bytes, 1, 2);
    Put(bytes, uint32_t(image.bits), 2);
    Put(bytes, 0, 4);
    Put(bytes, 0, 4);
    Put(bytes, 0, 4);
    Put(bytes, 0, 4);
    Put(bytes, 0, 4);
    Put(bytes, 0, 4);
    // Blue in the low byte, then green, then red: the order of palette entries and of
    // little-endian 32-bit pixels; Red (200, 0, 0) gives 0x00C80000.
    const uint32_t bgr = uint32_t(image.color.blue()) | uint32_t(image.color.green()) << 8 |
                         uint32_t(image.color.red()) << 16;
    // Up to 8 bits a palette of 2^bits entries follows; every pixel index written below is 0, so
    // each pixel takes entry 0, the colour. At 4 bits that is 16 entries, 15 of them white.
    if (image.bits <= 8) {
        Put(bytes, bgr, 4);
        for (int i = 1; i < (1 << image.bits); ++i)
            Put(bytes, 0xFFFFFF, 4); // white, never used
    }
    // Rows are padded to a multiple of 4 bytes: 32 pixels at 4 bits are 128 bits, (128 + 31) / 32
    // = 4 dwords, 16 bytes; at 1 bit, 4 bytes.
    const int rowBytes = ((image.size * image.bits + 31) / 32) * 4;
    for (int y = 0; y < image.size; ++y) {
        // 32-bit pixels carry alpha 0xFF so the colour shows opaque; at 4 bytes each the row needs
        // no padding.
        if (image.bits == 32) {
            for (int x = 0; x < image.size; ++x)
                Put(bytes, bgr | 0xFF000000u, 4);
        } else {
            bytes.append(size_t(rowBytes), '\0');
        }
    }
    // The AND mask has one bit per pixel, padded the same way; all zero means every pixel is
    // opaque. A 16-pixel row takes 4 bytes, 64 for the mask.
    const int maskBytes = ((image.size + 31) / 32) * 4;
    bytes.append(size_t(maskBytes * image.size), '\0');
    return bytes;
}

std::string IconFileBytes(const std::vector<IconImage> &images)
{
    // The image bytes are made first so their sizes are known for the directory's offsets.
    std::vector<std::string> data;
    for (const IconImage &image : images)
        data.push_back(image.png ? PngBytes(image.size, image.color) : IconBitmapBytes(image));
    std::string bytes;
    // Reserved 0, type 1 for an icon, then the image count.
    Put(bytes, 0, 2);
    Put(bytes, 1, 2);
    Put(bytes, uint32_t(images.size()), 2);
    // The first image starts after the 6-byte header and one 16-byte entry per image: 38 for two
    // images.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const IconImage &image = images[i];
        bytes.push_back(char(image.size == 256 ? 0 : image.size));
        bytes.push_back(char(image.size == 256 ? 0 : image.size));
        // The colour count byte is 2^bits below 8 bits and 0 otherwise: 4 bits give 16.
        bytes.push_back(char(image.bits < 8 ? 1 << image.bits : 0));
        bytes.push_back(0);
        Put(bytes, 1, 2);
        // Planes 1, the bit count, then the image's byte size and its offset, which advances by
        // that size for the next entry.
        Put(bytes, image.oldStyle ? 0 : uint32_t(image.bits), 2);
        Put(bytes, uint32_t(data[i].size()), 4);
        Put(bytes, offset, 4);
        offset += uint32_t(data[i].size());
    }
    for (const std::string &image : data)
        bytes += image;
    return bytes;
}

struct IconCase {
    const char *name;
    std::vector<IconImage> images;
    // Index into images of the one the loader must show.
    int shown; // the image expected, by its place in the file
};

void PrintTo(const IconCase &iconCase, std::ostream *out)
{
    *out << iconCase.name;
}

class IconChoiceTest : public ::testing::TestWithParam<IconCase> {};

// Every image is one colour, so the top-left pixel tells which image was chosen even where several
// share a size.
TEST_P(IconChoiceTest, ShowsTheImageWindowsPicksAtItsOwnSize)
{
    const IconCase &c = GetParam();
    ModFolder mod;
    mod.Write("gfx/leaf.ico", IconFileBytes(c.images));
    Pictures pictures;
    const QImage shown = pictures.load("gfx\\leaf.ico").toImage();
    const IconImage &expected = c.images[size_t(c.shown)];
    EXPECT_EQ(shown.size(), QSize(expected.size, expected.size));
    EXPECT_EQ(shown.pixelColor(0, 0).rgb(), expected.color.rgb());
}

// Distinct colours, so the pixel colour names the image.
const QColor Red(200, 0, 0), Green(0, 160, 0), Blue(0, 0, 220), Olive(120, 120, 0);

// The expected choices: the size nearest 32 wins over depth, an equally near larger one beats a
// smaller (40 over 24), at one size more bits win, and at one size and depth the first.
// ZeroMeans256 passes only if directory byte 0 reads as 256: as 0 it would be 32 away and beat
// 128, which is 96 away.
INSTANTIATE_TEST_SUITE_P(
    Icons, IconChoiceTest,
    ::testing::Values(
        IconCase{"OnlyOne", {{16, 32, Red}}, 0},
        IconCase{"SmallMediumLarge", {{16, 32, Red}, {32, 32, Green}, {48, 32, Blue}}, 1},
        IconCase{"MediumLast", {{48, 32, Blue}, {16, 32, Red}, {32, 32, Green}}, 2},
        IconCase{"SameSizeMostColours", {{32, 4, Red}, {32, 32, Green}, {32, 8, Blue}}, 1},
        IconCase{"SameSizeLowDepths", {{32, 1, Red}, {32, 8, Blue}, {32, 4, Green}}, 1},
        IconCase{"OldDirectoryColourCounts",
                 {{32, 1, Red, false, true}, {32, 4, Green, false, true}},
                 1},
        IconCase{"NearerBeatsDeeper", {{16, 32, Red}, {32, 4, Green}}, 1},
        IconCase{"OnlyLarger", {{64, 32, Red}, {48, 32, Green}}, 1},
        IconCase{"OnlySmaller", {{16, 32, Red}, {24, 32, Green}, {20, 32, Blue}}, 1},
        IconCase{"EquallyNearTheLargerWins", {{24, 32, Red}, {40, 32, Green}}, 1},
        IconCase{"SameSizeAndDepthTheFirst", {{32, 32, Red}, {32, 32, Green}}, 0},
        IconCase{"PngOfIconSize", {{16, 32, Red}, {32, 32, Green, true}}, 1},
        IconCase{"ZeroMeans256", {{256, 32, Red, true}, {128, 32, Green}}, 1},
        IconCase{"Only256", {{256, 32, Olive, true}}, 0}),
    [](const ::testing::TestParamInfo<IconCase> &info) { return std::string(info.param.name); });

TEST(PicturesTest, BrokenIconDirectoryIsNoValidIcon)
{
    // A good two-image file; changed patches bytes at an offset of a copy. Offset 4 is the image
    // count, 2 the type, 0 the reserved field; 6 + 16 starts the second entry, whose size field is
    // 8 bytes in and offset field 12.
    const std::string good = IconFileBytes({{16, 32, Red}, {32, 32, Green}});
    auto changed = [&](size_t at, std::string bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    const std::pair<const char *, std::string> cases[] = {
        {"no image", changed(4, std::string("\0\0", 2))},
        {"more images than entries", changed(4, std::string("\x50\0", 2))},
        {"type 3", changed(2, std::string("\3\0", 2))},
        {"reserved not 0", changed(0, "BM")},
        {"cut in the directory", good.substr(0, 6 + 16 + 8)},
        {"cut in an image", good.substr(0, good.size() - 1)},
        {"image beyond the end", changed(6 + 16 + 12, std::string("\xFF\xFF\0\0", 4))},
        {"image inside the directory", changed(6 + 16 + 12, std::string("\x08\0\0\0", 4))},
        {"image of no bytes", changed(6 + 16 + 8, std::string("\0\0\0\0", 4))},
    };
    // A fresh mod and Pictures for each case, since a failure is remembered by path and would
    // otherwise answer the next case.
    for (const auto &[name, bytes] : cases) {
        ModFolder mod;
        mod.Write("bad.ico", bytes);
        Pictures pictures;
        try {
            pictures.load("bad.ico");
            ADD_FAILURE() << name << ": no error";
        } catch (const PictureError &error) {
            EXPECT_STREQ(error.what(), "Icon image is not valid") << name;
        }
    }
}

TEST(PicturesTest, FifoIsNoFileAndDoesNotBlock)
{
    // Opening a FIFO for reading waits for a writer, so the test would hang unless the loader
    // treats it as no file and returns a null pixmap.
    ModFolder mod;
    mod.MakeFifo("gfx/pipe.bmp");
    Pictures pictures;
    EXPECT_TRUE(pictures.load("gfx\\pipe.bmp").isNull());
}

TEST(PicturesTest, EachFileIsDecodedOnceAndShared)
{
    ModFolder mod;
    mod.Write("gfx/stone.bmp", BitmapBytes({32, 32}, Qt::gray));
    Pictures pictures;
    const QPixmap first = pictures.load("gfx\\stone.bmp");
    // The file changes, but another spelling of the same path still shows
    // the picture decoded first: the file was not read again.
    mod.Write("gfx/stone.bmp", "garbage");
    // Forward slashes and capitals still reach the first entry; equal cache keys mean the same
    // pixmap data.
    const QPixmap second = pictures.load("GFX/STONE.bmp");
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
}

TEST(PicturesTest, FailureIsRemembered)
{
    ModFolder mod;
    mod.Write("bad.bmp", "garbage");
    Pictures pictures;
    EXPECT_THROW(pictures.load("bad.bmp"), PictureError);
    mod.Write("bad.bmp", BitmapBytes({8, 8}, Qt::gray));
    // The file is now a valid bitmap, yet another spelling still throws: the refusal was cached.
    EXPECT_THROW(pictures.load("BAD.bmp"), PictureError);
}

// The refusal of a huge header must come before the pixels are allocated:
// peak memory grows far less than the 100 MB or 14 GB the headers claim.
TEST(PicturesTest, HugeBitmapIsRefusedWithoutItsMemory)
{
    ModFolder mod;
    mod.Write("big.bmp", BitmapHeader(BeyondOurLimitSide, BeyondOurLimitSide));
    mod.Write("huge.bmp", BitmapHeader(60000, 60000));
    // ru_maxrss is the peak resident size in kilobytes, so the check below allows 100 MB of growth
    // against the 100 MB and 14.4 GB (60000 * 60000 * 4) the headers claim.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    Pictures pictures;
    EXPECT_THROW(pictures.load("big.bmp"), PictureError);
    EXPECT_THROW(pictures.load("huge.bmp"), PictureError);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024); // kilobytes
}

// The bytes, not the extension, tell the kinds of metafile apart: a
// placeable Windows metafile saved as ".emf" shows as drawn.
TEST(PicturesTest, WindowsMetafileNamedEnhancedLoads)
{
    ModFolder mod;
    // The default fixture is 48 by 24, red at the centre and transparent in the corner, which the
    // checks below rely on.
    const QByteArray metafile = MakePlaceableMetafile();
    mod.Write("gfx/icon.emf", std::string_view(metafile.constData(), size_t(metafile.size())));
    Pictures pictures;
    const QPixmap picture = pictures.load("gfx\\icon.emf");
    ASSERT_EQ(picture.size(), QSize(48, 24));
    const QImage image = picture.toImage();
    EXPECT_EQ(image.pixelColor(24, 12), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
}

// A gigabyte that is all a sparse hole: refused without being read.
TEST(PicturesTest, HugeMetafileIsRefusedUnread)
{
    ModFolder mod;
    for (const char *name : {"big.emf", "big.wmf"}) {
        mod.Write(name, "\x01\0\0\0");
        // Extending the file after its four bytes leaves a gigabyte hole that takes no disk; both
        // extensions are tried.
        std::filesystem::resize_file(mod.Root() / name, 1ull << 30);
    }
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    Pictures pictures;
    for (const char *name : {"big.emf", "big.wmf"}) {
        try {
            pictures.load(name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const PictureError &error) {
            EXPECT_STREQ(error.what(), "Metafile is not valid");
        }
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024); // kilobytes
}

TEST(PicturesTest, FileThatCannotBeOpenedNamesItsFullPathAndTheReason)
{
    ModFolder mod;
    mod.Write("gfx/locked.bmp", BitmapBytes({8, 8}, Qt::gray));
    // The folders stay searchable for the unprivileged child; the file not readable.
    chmod(mod.Root().c_str(), 0755);
    chmod((mod.Root() / "gfx").c_str(), 0755);
    chmod((mod.Root() / "gfx/locked.bmp").c_str(), 0);
    // Root opens any file: the load runs as a user that permissions bite.
    const std::optional<std::string> message = RunUnprivileged([] {
        Pictures pictures;
        pictures.load("gfx\\locked.bmp");
        return std::string("no error");
    });
    ASSERT_TRUE(message.has_value()) << "the child process failed";
    // The expected path is canonical, with symbolic links of the temporary folder resolved, since
    // the message is compared in full.
    const std::string fullPath = std::filesystem::canonical(mod.Root() / "gfx/locked.bmp").string();
    EXPECT_EQ(*message, "Cannot open file \"" + fullPath + "\". " + std::strerror(EACCES));
}

// A Russian mod folder (UTF-8, as Linux names it) holding a file whose name an
// archiver kept in raw Windows-1251: the box must show both readable.
TEST(PicturesTest, FileThatCannotBeOpenedIsNamedReadablyWhateverItsEncoding)
{
    ModFolder mod;
    const std::string folder = "Моды";
    // The folder name is UTF-8 and the file name raw Windows-1251 bytes, made by Cp1251.
    const std::string file = Cp1251(QStringLiteral("Камень.bmp"));
    mod.Write(folder + "/" + file, BitmapBytes({8, 8}, Qt::gray));
    chmod(mod.Root().c_str(), 0755);
    chmod((mod.Root() / folder).c_str(), 0755);
    chmod((mod.Root() / folder / file).c_str(), 0);
    const std::optional<std::string> message = RunUnprivileged([] {
        Pictures pictures;
        // The path differs in letter case from both names and is given in Windows-1251, so finding
        // the file needs case-insensitive matching across both encodings.
        pictures.load(Cp1251(QStringLiteral("моды\\КАМЕНЬ.BMP")));
        return std::string("no error");
    });
    ASSERT_TRUE(message.has_value()) << "the child process failed";
    const std::string root = std::filesystem::canonical(mod.Root()).string();
    const QString expected = QString::fromStdString("Cannot open file \"" + root) +
                             QStringLiteral("/Моды/Камень.bmp\". ") +
                             QString::fromLocal8Bit(std::strerror(EACCES));
    // The child's message is turned into text by MessageText before it is compared with the
    // readable path.
    EXPECT_EQ(MessageText(*message), expected);
}

} // namespace

// The metafile decoder is a module loaded at the first metafile icon. When it
// cannot be loaded, each metafile says which module and why, and every other
// picture still loads.
TEST(MetafileModuleTest, ModuleThatCannotBeLoadedFailsOnlyMetafiles)
{
    ModFolder mod;
    const QByteArray enhanced = MakeEnhancedMetafile();
    mod.Write("gfx/icon.emf", std::string_view(enhanced.constData(), size_t(enhanced.size())));
    mod.Write("gfx/icon.bmp", BitmapBytes(QSize(4, 4), Qt::gray));
    // A file that exists but is no ELF object, for the case where the dynamic linker opens and
    // refuses it.
    mod.Write("not-a-module.so", "not an ELF file");
    const std::string built = MetafileModulePath();
    // The reason is the dynamic linker's, in the user's language.
    const struct {
        const char *name;
        std::string module;
    } cases[] = {
        {"absent", (mod.Root() / "absent/kettrow-metafile.so").string()},
        {"no shared object", (mod.Root() / "not-a-module.so").string()},
    };
    // Each case uses a fresh Pictures, so the metafile loads anew under the path set for that
    // case.
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        SetMetafileModulePath(test.module);
        Pictures pictures;
        try {
            pictures.load("gfx\\icon.emf");
            ADD_FAILURE() << "a metafile loaded without its module";
        } catch (const PictureError &error) {
            const std::string text = error.what();
            const std::string said = "Cannot load the metafile decoder \"" + test.module + "\". ";
            // rfind at 0 is a starts-with check: the text must begin with the module's path; the
            // reason that follows is the linker's and is only required to be there.
            EXPECT_EQ(text.rfind(said, 0), 0u) << text;
            EXPECT_GT(text.size(), said.size()) << "no reason given";
        }
        // The bitmap loads from the same Pictures after the metafile failed.
        EXPECT_EQ(pictures.load("gfx\\icon.bmp").size(), QSize(4, 4));
    }
    // Restoring the built module's path keeps later tests working; the metafile then loads at 48
    // by 24.
    SetMetafileModulePath(built);
    EXPECT_EQ(Pictures().load("gfx\\icon.emf").size(), QSize(48, 24));
}
