#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

#include "definitions.h"
#include "fixtures.h"
#include "mod_folder.h"
#include "picture_error.h"
#include "pictures.h"
#include "test_files.h"
#include "window_fixtures.h"

namespace {

// A BMP whose header claims `width` x `height` pixels of 24 bits, with only a
// few bytes of pixels behind it.
std::string BitmapHeader(int32_t width, int32_t height)
{
    std::string bytes(54 + 16, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, uint32_t(bytes.size()));
    Put32(bytes, 10, 54);  // pixels start here
    Put32(bytes, 14, 40);  // BITMAPINFOHEADER
    Put32(bytes, 18, uint32_t(width));
    Put32(bytes, 22, uint32_t(height));
    Put16(bytes, 26, 1);   // planes
    Put16(bytes, 28, 24);  // bits per pixel
    return bytes;
}

// Qt reads 24-bit pixels into 4 bytes each: 5000 x 5000 claims 100 MB,
// beyond our limit but within Qt's own, so only ours refuses it.
constexpr int32_t BeyondOurLimitSide = 5000;
static_assert(int64_t(BeyondOurLimitSide) * BeyondOurLimitSide * 4 > AllocationLimitMegabytes * 1048576ll);
static_assert(int64_t(BeyondOurLimitSide) * BeyondOurLimitSide * 4 < 128 * 1048576ll);

struct PictureCase {
    const char *name;
    const char *file;      // written into the mod folder, "" for none
    std::string bytes;
    const char *modPath;   // as an "icon=" line gives it
    const char *error;     // "" when it loads
    QSize size;            // of the picture when it loads; invalid: no picture
};

void PrintTo(const PictureCase &pictureCase, std::ostream *out) { *out << pictureCase.name; }

class PictureLoadTest : public ::testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override { ResetDefinitions(); }
};

TEST_P(PictureLoadTest, LoadsOrRefusesAsTheFileDeserves)
{
    const PictureCase &c = GetParam();
    ModFolder mod;
    if (*c.file)
        mod.Write(c.file, c.bytes);
    Pictures pictures;
    if (*c.error) {
        try {
            pictures.load(c.modPath);
            ADD_FAILURE() << "no error, expected " << c.error;
        } catch (const PictureError &error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        return;
    }
    const QPixmap picture = pictures.load(c.modPath);
    if (c.size.isValid())
        EXPECT_EQ(picture.size(), c.size);
    else
        EXPECT_TRUE(picture.isNull());
}

const QColor Grey(128, 128, 128);

INSTANTIATE_TEST_SUITE_P(
    Files, PictureLoadTest,
    ::testing::Values(
        PictureCase{"Bitmap", "gfx/stone.bmp", BitmapBytes({32, 32}, Grey), "gfx\\stone.bmp", "", {32, 32}},
        PictureCase{"AnyLetterCase", "gfx/stone.bmp", BitmapBytes({20, 10}, Grey), "GFX\\Stone.BMP", "", {20, 10}},
        PictureCase{"Icon", "gfx/leaf.ico", IconBytes({16, 16}, Grey), "gfx\\leaf.ico", "", {16, 16}},
        PictureCase{"LargerThanTheControl", "big.bmp", BitmapBytes({200, 150}, Grey), "big.bmp", "", {200, 150}},
        PictureCase{"MissingFile", "", "", "gfx\\none.bmp", "", {}},
        PictureCase{"EmptyPath", "", "", "", "", {}},
        PictureCase{"FolderIsNoFile", "gfx/folder.bmp/x", "", "gfx\\folder.bmp", "", {}},
        PictureCase{"UnknownExtension", "gfx/stone.png", BitmapBytes({8, 8}, Grey), "gfx\\stone.png",
                    "Unknown picture file extension (.png)", {}},
        PictureCase{"ExtensionAsWritten", "gfx/stone.png", BitmapBytes({8, 8}, Grey), "gfx\\STONE.PNG",
                    "Unknown picture file extension (.PNG)", {}},
        PictureCase{"NoExtension", "gfx/stone", BitmapBytes({8, 8}, Grey), "gfx\\stone",
                    "Unknown picture file extension (.)", {}},
        PictureCase{"DotInTheFolderOnly", "gfx.old/stone", BitmapBytes({8, 8}, Grey), "gfx.old\\stone",
                    "Unknown picture file extension (.)", {}},
        PictureCase{"BrokenBitmap", "bad.bmp", "BM this is no bitmap", "bad.bmp", "Bitmap image is not valid", {}},
        PictureCase{"EmptyBitmap", "empty.bmp", "", "empty.bmp", "Bitmap image is not valid", {}},
        PictureCase{"IconNamedBitmap", "leaf.bmp", IconBytes({16, 16}, Grey), "leaf.bmp", "Bitmap image is not valid", {}},
        PictureCase{"HugeBitmapHeader", "huge.bmp", BitmapHeader(60000, 60000), "huge.bmp", "Bitmap image is not valid", {}},
        PictureCase{"BitmapHeaderBeyondOurLimitOnly", "big.bmp", BitmapHeader(BeyondOurLimitSide, BeyondOurLimitSide),
                    "big.bmp", "Bitmap image is not valid", {}},
        PictureCase{"NegativeBitmapSize", "neg.bmp", BitmapHeader(-5, 8), "neg.bmp", "Bitmap image is not valid", {}},
        PictureCase{"BrokenIcon", "bad.ico", std::string("\0\0\1\0\1\0garbage", 13), "bad.ico", "Icon image is not valid", {}},
        PictureCase{"BitmapNamedIcon", "stone.ico", BitmapBytes({8, 8}, Grey), "stone.ico", "Icon image is not valid", {}},
        PictureCase{"BrokenMetafile", "bad.emf", "not a metafile", "bad.emf", "Metafile is not valid", {}},
        PictureCase{"BrokenWindowsMetafile", "bad.WMF", "not a metafile", "bad.WMF", "Metafile is not valid", {}}),
    [](const ::testing::TestParamInfo<PictureCase> &info) { return std::string(info.param.name); });

TEST(PicturesTest, FifoIsNoFileAndDoesNotBlock)
{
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
    EXPECT_THROW(pictures.load("BAD.bmp"), PictureError);
}

// The refusal of a huge header must come before the pixels are allocated:
// peak memory grows far less than the 100 MB or 14 GB the headers claim.
TEST(PicturesTest, HugeBitmapIsRefusedWithoutItsMemory)
{
    ModFolder mod;
    mod.Write("big.bmp", BitmapHeader(BeyondOurLimitSide, BeyondOurLimitSide));
    mod.Write("huge.bmp", BitmapHeader(60000, 60000));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    Pictures pictures;
    EXPECT_THROW(pictures.load("big.bmp"), PictureError);
    EXPECT_THROW(pictures.load("huge.bmp"), PictureError);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024);  // kilobytes
}

// The bytes, not the extension, tell the kinds of metafile apart: a
// placeable Windows metafile saved as ".emf" shows as drawn.
TEST(PicturesTest, WindowsMetafileNamedEnhancedLoads)
{
    ModFolder mod;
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
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024);  // kilobytes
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
    const std::string fullPath = std::filesystem::canonical(mod.Root() / "gfx/locked.bmp").string();
    EXPECT_EQ(*message, "Cannot open file \"" + fullPath + "\". " + std::strerror(EACCES));
}

} // namespace
