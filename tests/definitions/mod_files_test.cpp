#include "definitions.h"
#include "errors.h"
#include "mod_files.h"
#include "mod_folder.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace {

using Paths = std::vector<std::string>;

Paths LinesOf(const char *pattern)
{
    Paths lines;
    ForEachDefinitionFile(pattern, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(DefinitionFileScan, ListsMatchesInWindowsOrderWhateverTheirCase)
{
    ModFolder mod;
    // Each file's one line is its own name, so the lines show the order.
    for (const char *name : {"items_a.inf", "items.inf", "ITEMS_B.INF", "items-x.inf",
                             "items_tools.inf", "Items.Inf.inf"})
        mod.Write(std::string("sys/") + name, name);
    mod.Write("sys/items.txt", "items.txt");
    mod.Write("sys/myitems.inf", "myitems.inf");
    mod.Write("sys/combinations.inf", "combinations.inf");

    EXPECT_EQ(LinesOf("sys\\items*.inf"),
              (Paths{"items-x.inf", "items.inf", "Items.Inf.inf", "items_a.inf", "ITEMS_B.INF",
                     "items_tools.inf"}));
}

TEST(DefinitionFileScan, SkipsEverythingButRegularFiles)
{
    ModFolder mod;
    mod.Write("sys/items.inf", "regular");
    mod.Write("sys/.items_hidden.inf", "hidden");
    mod.Write("sys/target.txt", "through a link");
    mod.MakeSymlink("sys/items_link.inf", "target.txt");
    mod.MakeSymlink("sys/items_dangling.inf", "missing.txt");
    mod.MakeSymlink("sys/items_loop.inf", "items_loop.inf");
    mod.MakeFolder("sys/items_old.inf");
    mod.Write("sys/items_old.inf/inner.inf", "inside a folder");
    // A FIFO that no program writes: opening it would hang the start for ever.
    mod.MakeFifo("sys/items_fifo.inf");

    mod.MakeSocket("sys/items_socket.inf");

    EXPECT_EQ(LinesOf("sys\\items*.inf"), (Paths{"regular", "through a link"}));
}

TEST(DefinitionFileScan, FindsTheFolderWhateverItsCase)
{
    struct Case {
        const char *file;
        Paths lines;
    };
    const Case cases[] = {
        {"SYS/ITEMS.INF", {"SYS/ITEMS.INF"}},
        {"Sys/Items.inf", {"Sys/Items.inf"}},
        {"sys/items.inf", {"sys/items.inf"}},
    };
    for (const Case &c : cases) {
        ModFolder mod;
        mod.Write(c.file, c.file);
        EXPECT_EQ(LinesOf("sys\\items*.inf"), c.lines) << c.file;
    }
}

TEST(DefinitionFileScan, PrefersTheFolderOfExactCase)
{
    ModFolder mod;
    mod.Write("SYS/items.inf", "upper");
    mod.Write("sys/items.inf", "exact");
    mod.Write("Sys/items.inf", "mixed");
    EXPECT_EQ(LinesOf("sys\\items*.inf"), Paths{"exact"});
}

TEST(DefinitionFileScan, NoFolderOrNoMatchIsNoLineAndNoError)
{
    ModFolder mod;
    EXPECT_EQ(LinesOf("sys\\items*.inf"), Paths{});
    mod.MakeFolder("sys");
    EXPECT_EQ(LinesOf("sys\\items*.inf"), Paths{});
}

TEST(DefinitionFileScan, SysAsAFileIsNoFolder)
{
    ModFolder mod;
    mod.Write("sys", "not a folder");
    EXPECT_EQ(LinesOf("sys\\items*.inf"), Paths{});
}

TEST(DefinitionFileScan, ErrorOfTheHandlerEndsTheScanAndClosesTheFile)
{
    ModFolder mod;
    mod.Write("sys/items_a.inf", "1\n2\n3\n");
    mod.Write("sys/items_b.inf", "4\n");
    Paths seen;
    EXPECT_THROW(ForEachDefinitionFile("sys\\items*.inf",
                                       [&](std::string_view line) {
                                           seen.emplace_back(line);
                                           if (line == "2")
                                               throw std::runtime_error("stop");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(seen, (Paths{"1", "2"}));
}

// Permissions do not bite root, so the unreadable file is read by a child
// that has become an unprivileged user.
TEST(DefinitionFileScan, UnreadableFileIsFileAccessDenied)
{
    ModFolder mod;
    mod.Write("sys/items.inf", "id=1\n");
    chmod(mod.Root().c_str(), 0755);
    chmod((mod.Root() / "sys").c_str(), 0755);
    chmod((mod.Root() / "sys/items.inf").c_str(), 0);

    const std::optional<std::string> message = RunUnprivileged([] {
        ReadItemFiles();
        return std::string("no error");
    });
    ASSERT_TRUE(message.has_value()) << "the child process failed";
    EXPECT_EQ(*message, "File access denied");
}

TEST(InputOutputErrorMessage, CauseChoosesTheText)
{
    const std::pair<int, const char *> cases[] = {
        {ENOENT, "File not found"},       {ENOTDIR, "Invalid filename"},
        {ENAMETOOLONG, "Invalid filename"}, {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},  {EACCES, "File access denied"},
        {EPERM, "File access denied"},    {EIO, "I/O error 5"},
        {EISDIR, "I/O error 21"},
    };
    for (const auto &[number, text] : cases)
        EXPECT_STREQ(InputOutputError(number).what(), text) << number;
}

TEST(FindModFile, ResolvesWindowsPathsAsWindowsWould)
{
    ModFolder mod;
    mod.Write("Gfx/Items/Stone.BMP", "x");
    mod.Write("gfx2/a.bmp", "x");
    mod.Write("gfx2/A.bmp", "x");
    mod.Write("gfx2/B.bmp", "x");
    mod.Write("gfx2/b.BMP", "x");
    mod.MakeFolder("misc/folder.bmp");
    mod.MakeFifo("misc/fifo.bmp");
    mod.MakeSymlink("misc/link.bmp", "../gfx2/a.bmp");
    mod.MakeSymlink("misc/dangling.bmp", "nothing.bmp");
    mod.Write("gfx/other.bmp", "x"); // "gfx" exists exactly, so "GFX" is not "Gfx"

    const std::pair<const char *, std::optional<std::string>> cases[] = {
        {"Gfx\\items\\stone.bmp", "Gfx/Items/Stone.BMP"},
        {"GFX\\ITEMS\\STONE.BMP", "Gfx/Items/Stone.BMP"}, // "Gfx" lists before "gfx"
        {"gfx\\items\\stone.bmp", std::nullopt},              // "gfx" exists as written
        {"Gfx/Items/Stone.BMP", "Gfx/Items/Stone.BMP"},
        {"Gfx\\\\items\\stone.bmp", "Gfx/Items/Stone.BMP"},
        {"gFX2\\A.BMP", "gfx2/A.bmp"},
        {"gfx2\\a.bmp", "gfx2/a.bmp"},     // exact case wins
        {"gfx2\\A.bmp", "gfx2/A.bmp"},
        {"gfx2\\b.bmp", "gfx2/B.bmp"},     // neither exact: the first in listing order
        {"misc\\link.bmp", "misc/link.bmp"}, // a link to a file is a file
        {"misc\\folder.bmp", std::nullopt},
        {"misc\\fifo.bmp", std::nullopt},
        {"misc\\dangling.bmp", std::nullopt},
        {"gfx\\missing.bmp", std::nullopt},
        {"nofolder\\stone.bmp", std::nullopt},
        {"", std::nullopt},
        {"\\", std::nullopt},
        {"Gfx\\Items\\Stone.BMP\\", std::nullopt}, // names a folder, and it is a file
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(FindModFile(path), expected) << path;
}

} // namespace
