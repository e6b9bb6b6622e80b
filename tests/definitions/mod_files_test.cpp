#include "definitions.h"
#include "errors.h"
#include "mod_files.h"
#include "mod_folder.h"
#include "test_files.h"
#include "windows_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>

#include <iconv.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using Paths = std::vector<std::string>;

// UTF-8 text as a Windows editor or archiver writes it, in Windows-1251, by
// glibc's iconv: a second opinion beside the code page that the lookup uses.
std::string Cp1251(std::string_view utf8)
{
    iconv_t converter = iconv_open("WINDOWS-1251", "UTF-8");
    std::string in(utf8), out(utf8.size(), '\0');
    char *inPointer = in.data(), *outPointer = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    const size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (converted == size_t(-1))
        throw std::runtime_error("not in Windows-1251: " + in);
    out.resize(out.size() - outLeft);
    return out;
}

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

    EXPECT_EQ(LinesOf("sys\\items*.inf"), (Paths{"items-x.inf", "items.inf", "Items.Inf.inf",
                                                 "items_a.inf", "ITEMS_B.INF", "items_tools.inf"}));
}

TEST(DefinitionFileScan, SkipsEverythingButRegularFiles)
{
    ModFolder mod;
    mod.Write("sys/items.inf", "regular");
    mod.Write("sys/.items_hidden.inf", "hidden");
    mod.Write("sys/target.txt", "through a link");
    mod.MakeSymlink("sys/items_link.inf", "target.txt");
    mod.MakeFolder("sys/items_old.inf");
    mod.Write("sys/items_old.inf/inner.inf", "inside a folder");
    mod.MakeSymlink("sys/items_old_link.inf", "items_old.inf");
    // A FIFO that no program writes: opening it would hang the start for ever.
    mod.MakeFifo("sys/items_fifo.inf");
    mod.MakeSocket("sys/items_socket.inf");
    mod.MakeSymlink("sys/items_zero.inf", "/dev/zero");

    EXPECT_EQ(LinesOf("sys\\items*.inf"), (Paths{"regular", "through a link"}));
}

// Each entry the scan does not read is named, with why; a folder is no
// definition file, and a hidden entry is none to Windows.
TEST(DefinitionFileScan, NamesEveryEntryItDoesNotRead)
{
    ModFolder mod;
    mod.Write("sys/items.inf", "regular");
    mod.Write("sys/.items_hidden.inf", "hidden");
    mod.MakeFolder("sys/items_old.inf");
    mod.MakeFifo("sys/items_fifo.inf");
    mod.MakeSocket("sys/items_socket.inf");
    mod.MakeSymlink("sys/items_zero.inf", "/dev/zero");
    mod.MakeSymlink("sys/items_dangling.inf", "missing.inf");
    mod.MakeSymlink("sys/items_loop.inf", "items_loop.inf");

    struct NotRead {
        std::string path;
        ReadFailure failure;
        int errorNumber;
        unsigned type;
        bool operator==(const NotRead &) const = default;
    };
    std::vector<NotRead> notRead;
    Paths read;
    ForEachFileLines(
        "sys\\items*.inf",
        [&](const std::string &path) -> LineHandler {
            read.push_back(path);
            return [](std::string_view) {};
        },
        [&](const std::string &path, const InputOutputError &error) {
            notRead.push_back({path, error.failure(), error.errorNumber(), error.fileType()});
        });
    EXPECT_EQ(notRead, (std::vector<NotRead>{
                           {"sys/items_dangling.inf", ReadFailure::BrokenLink, ENOENT, 0},
                           {"sys/items_fifo.inf", ReadFailure::NotRegular, 0, S_IFIFO},
                           {"sys/items_loop.inf", ReadFailure::BrokenLink, ELOOP, 0},
                           {"sys/items_socket.inf", ReadFailure::NotRegular, 0, S_IFSOCK},
                           {"sys/items_zero.inf", ReadFailure::NotRegular, 0, S_IFCHR},
                       }));
    EXPECT_EQ(read, (Paths{"sys/items.inf", "sys/items_dangling.inf", "sys/items_fifo.inf",
                           "sys/items_loop.inf", "sys/items_socket.inf", "sys/items_zero.inf"}));
}

// A link that cannot be followed is a file that cannot be opened, as on
// Windows: the readers stop at it, with the text Windows gives.
TEST(DefinitionFileScan, ALinkThatCannotBeFollowedIsAnError)
{
    const std::pair<const char *, const char *> cases[] = {
        {"missing.inf", "File not found"}, {"items_b.inf", "Invalid filename"}, // itself
    };
    for (const auto &[target, message] : cases) {
        ModFolder mod;
        mod.Write("sys/items_a.inf", "before");
        mod.MakeSymlink("sys/items_b.inf", target);
        mod.Write("sys/items_c.inf", "after");
        Paths lines;
        try {
            ForEachDefinitionFile("sys\\items*.inf",
                                  [&](std::string_view line) { lines.emplace_back(line); });
            ADD_FAILURE() << target << ": no error";
        } catch (const InputOutputError &error) {
            EXPECT_EQ(error.failure(), ReadFailure::BrokenLink) << target;
            EXPECT_STREQ(error.what(), message);
        }
        EXPECT_EQ(lines, Paths{"before"}) << target;
    }
}

// Opening a FIFO to read waits for a writer, and opening a device may set
// it going: the scan looks at them without opening either to read. inotify
// tells every open of the entry but one that only locates it (O_PATH).
TEST(DefinitionFileScan, NeverOpensWhatIsNoRegularFileToRead)
{
    ModFolder mod;
    mod.Write("sys/items.inf", "regular");
    mod.MakeFifo("sys/items_fifo.inf");
    mod.MakeFifo("elsewhere/fifo");
    mod.MakeSymlink("sys/items_link.inf", "../elsewhere/fifo");
    // A device of our own (the one /dev/zero is), where the user may make one.
    const bool device = mknod("sys/items_zero.inf", S_IFCHR | 0600, makedev(1, 5)) == 0;

    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    std::vector<std::string> watched = {"sys/items_fifo.inf", "elsewhere/fifo"};
    if (device)
        watched.push_back("sys/items_zero.inf");
    for (const std::string &path : watched)
        ASSERT_GE(inotify_add_watch(watcher, path.c_str(), IN_OPEN), 0) << path;
    EXPECT_EQ(LinesOf("sys\\items*.inf"), Paths{"regular"});
    alignas(inotify_event) char events[4096];
    EXPECT_LT(read(watcher, events, sizeof events), 0) << "an entry was opened";
    close(watcher);
}

// A file of more than MaxDefinitionFileSize bytes is refused before a byte of
// it is read, a file of the bound is read whole.
TEST(DefinitionFileScan, AFileLargerThanTheBoundIsRefusedUnread)
{
    ModFolder mod;
    std::string bound;
    bound.reserve(MaxDefinitionFileSize);
    const std::string line = std::string(1023, 'x') + "\n";
    while (bound.size() < MaxDefinitionFileSize)
        bound += line;
    mod.Write("sys/items_a.inf", bound);
    mod.Write("sys/items_b.inf", "id=1\n");
    // Sparse: no room on disk, and its first line alone is beyond the line
    // bound, which a read of it would meet.
    mod.Write("sys/items_c.inf", "");
    std::filesystem::resize_file("sys/items_c.inf", MaxDefinitionFileSize + 1);
    size_t lines = 0;
    try {
        ForEachDefinitionFile("sys\\items*.inf", [&](std::string_view) { ++lines; });
        ADD_FAILURE() << "no error";
    } catch (const InputOutputError &error) {
        EXPECT_EQ(error.failure(), ReadFailure::FileTooLarge);
        EXPECT_EQ(error.message(), "sys/items_c.inf is larger than 67108864 bytes");
    }
    EXPECT_EQ(lines, MaxDefinitionFileSize / 1024 + 1);
}

// The whole bytes of one file, for an editor's server: within the scan's
// size, and told the scan's way; its lines meet their bound when split.
TEST(ReadDefinitionFile, KeepsToTheBoundsOfTheScan)
{
    ModFolder mod;
    // Whole: past a Ctrl-Z, a NUL and all, though lines stop at the Ctrl-Z.
    const std::string bytes("id=1\r\nname=\x1a\0x", 14);
    mod.Write("items.inf", bytes);
    mod.Write("long.inf", "id=1\n" + std::string(MaxLineLength + 1, 'x'));
    mod.Write("large.inf", "");
    std::filesystem::resize_file("large.inf", MaxDefinitionFileSize + 1);
    mod.MakeFifo("fifo.inf");
    mod.MakeSymlink("dangling.inf", "missing.inf");

    EXPECT_EQ(ReadDefinitionFile("items.inf"), bytes);
    const std::string longFile = ReadDefinitionFile("long.inf");
    size_t linesBefore = 0;
    try {
        ForEachLineWithOrigin(longFile, "long.inf",
                              [&](std::string_view, size_t) { ++linesBefore; });
        ADD_FAILURE() << "long.inf: no error";
    } catch (const InputOutputError &error) {
        EXPECT_EQ(error.message(), "Line 2 of long.inf is longer than 1048576 bytes");
    }
    EXPECT_EQ(linesBefore, 1u);
    const std::pair<const char *, ReadFailure> failing[] = {
        {"fifo.inf", ReadFailure::NotRegular},
        {"large.inf", ReadFailure::FileTooLarge},
        {"dangling.inf", ReadFailure::BrokenLink},
        {"missing.inf", ReadFailure::System},
    };
    for (const auto &[path, failure] : failing) {
        try {
            ReadDefinitionFile(path);
            ADD_FAILURE() << path << ": no error";
        } catch (const InputOutputError &error) {
            EXPECT_EQ(error.failure(), failure) << path;
        }
    }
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

// A sys folder that cannot be listed is no folder without definitions: the
// readers stop with the error, as for a file that cannot be read.
TEST(DefinitionFileScan, AFolderThatCannotBeListedIsFileAccessDenied)
{
    ModFolder mod;
    mod.Write("sys/items.inf", "id=1\n");
    chmod(mod.Root().c_str(), 0755);
    chmod((mod.Root() / "sys").c_str(), 0311);

    const std::optional<std::string> message = RunUnprivileged([] {
        const DefinitionListing listing = ListDefinitionFiles("sys\\items*.inf");
        try {
            ReadItemFiles();
        } catch (const InputOutputError &error) {
            return listing.folder + ": " + std::to_string(listing.error == EACCES) + " " +
                   std::to_string(error.failure() == ReadFailure::FolderUnread) + " " +
                   error.what();
        }
        return std::string("no error");
    });
    chmod((mod.Root() / "sys").c_str(), 0755);
    ASSERT_TRUE(message.has_value()) << "the child process failed";
    EXPECT_EQ(*message, "sys: 1 1 File access denied");
}

TEST(InputOutputErrorMessage, CauseChoosesTheText)
{
    const std::pair<int, const char *> cases[] = {
        {ENOENT, "File not found"},         {ENOTDIR, "Invalid filename"},
        {ENAMETOOLONG, "Invalid filename"}, {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},    {EACCES, "File access denied"},
        {EPERM, "File access denied"},      {EIO, "I/O error 5"},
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
        {"gfx\\items\\stone.bmp", std::nullopt},          // "gfx" exists as written
        {"Gfx/Items/Stone.BMP", "Gfx/Items/Stone.BMP"},
        {"Gfx\\\\items\\stone.bmp", "Gfx/Items/Stone.BMP"},
        {"gFX2\\A.BMP", "gfx2/A.bmp"},
        {"gfx2\\a.bmp", "gfx2/a.bmp"}, // exact case wins
        {"gfx2\\A.bmp", "gfx2/A.bmp"},
        {"gfx2\\b.bmp", "gfx2/B.bmp"},       // neither exact: the first in listing order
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

// The folder an icon would be in, watched for the icon to appear.
TEST(FindModFolder, ResolvesFolderPathsAsFilesAre)
{
    ModFolder mod;
    mod.Write("Gfx/Items/Stone.BMP", "x");
    mod.MakeSymlink("linked", "Gfx");
    const std::pair<const char *, std::optional<std::string>> cases[] = {
        {"gfx\\items\\", "Gfx/Items"},
        {"GFX\\ITEMS", "Gfx/Items"},
        {"linked\\", "linked"}, // a link to a folder is a folder
        {"", "."},
        {"Gfx\\Items\\Stone.BMP", std::nullopt}, // a file
        {"gfx\\nothing\\", std::nullopt},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(FindModFolder(path), expected) << path;
}

TEST(FindModFile, FindsNamesThatAreNotAsciiWhateverTheirCaseAndEncoding)
{
    ModFolder mod;
    mod.Write("gfx/камень.BMP", "x");
    mod.Write("Графика/Дерево.bmp", "x");
    mod.Write("raw/" + Cp1251("ЛИСТ.bmp"), "x");
    mod.Write(Cp1251("Папка") + "/x.bmp", "x");
    mod.Write("gfx/ёж.bmp", "x");
    mod.Write("gfx/ґїўєіѕђ.bmp", "x");
    mod.Write("gfx/coal.bmp", "x");
    mod.Write("both/Лист.bmp", "x");
    mod.Write("both/лист.bmp", "x");
    mod.Write("mixed/камень.bmp", "x");
    mod.Write("mixed/" + Cp1251("камень.bmp"), "x");
    mod.Write("odd/\x98"
              "a.bmp",
              "x"); // unassigned in Windows-1251: U+0098, as Windows has it

    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {Cp1251("gfx\\Камень.bmp"), "gfx/камень.BMP"},
        {Cp1251("GFX\\КАМЕНЬ.bmp"), "gfx/камень.BMP"},
        {Cp1251("графика\\ДЕРЕВО.BMP"), "Графика/Дерево.bmp"},
        {Cp1251("raw\\лист.bmp"), "raw/" + Cp1251("ЛИСТ.bmp")},
        {Cp1251("ПАПКА\\X.BMP"), Cp1251("Папка") + "/x.bmp"},
        {Cp1251("gfx\\ЁЖ.bmp"), "gfx/ёж.bmp"},
        {Cp1251("gfx\\ҐЇЎЄІЅЂ.bmp"), "gfx/ґїўєіѕђ.bmp"},
        {Cp1251("gfx\\Камни.bmp"), std::nullopt},
        {Cp1251("gfx\\ёжик.bmp"), std::nullopt},
        {Cp1251("gfx\\еж.bmp"), std::nullopt},       // е is not ё
        {Cp1251("gfx\\Сoal.bmp"), std::nullopt},     // a Cyrillic С is no Latin C
        {Cp1251("both\\Лист.bmp"), "both/Лист.bmp"}, // the written case wins
        {Cp1251("both\\лист.bmp"), "both/лист.bmp"},
        {Cp1251("both\\ЛИСТ.bmp"), "both/Лист.bmp"}, // neither in that case: the lower bytes
        {"BOTH\\" + Cp1251("лист.bmp"), "both/лист.bmp"},
        {Cp1251("mixed\\камень.bmp"), "mixed/" + Cp1251("камень.bmp")}, // exact bytes win
        {Cp1251("mixed\\КАМЕНЬ.bmp"), "mixed/камень.bmp"}, // UTF-8 "к" is D0 BA, below EA
        {"gfx\\КАМЕНЬ.bmp", std::nullopt},                 // written in UTF-8, read as Windows-1251
        {"gfx\\камень.BMP", "gfx/камень.BMP"},             // but the exact bytes are still found
        {"odd\\\x98"
         "A.BMP",
         "odd/\x98"
         "a.bmp"},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(FindModFile(path), expected) << path;
}

// Every pair of Windows-1251 bytes: two one-character names are the same to
// Windows exactly when they are the two cases of one letter. These are all
// the letter pairs that code page holds.
TEST(WrittenNameKey, AllWindows1251LettersAndOnlyTheyAreOneInTwoCases)
{
    std::set<std::pair<int, int>> pairs;
    for (int c = 'A'; c <= 'Z'; ++c)
        pairs.insert({c, c + 32});
    for (int c = 0xC0; c <= 0xDF; ++c) // А..Я, а..я
        pairs.insert({c, c + 32});
    const std::pair<int, int> others[] = {
        {0xA8, 0xB8}, // Ё ё
        {0x80, 0x90}, // Ђ ђ
        {0x81, 0x83}, // Ѓ ѓ
        {0x8A, 0x9A}, // Љ љ
        {0x8C, 0x9C}, // Њ њ
        {0x8D, 0x9D}, // Ќ ќ
        {0x8E, 0x9E}, // Ћ ћ
        {0x8F, 0x9F}, // Џ џ
        {0xA1, 0xA2}, // Ў ў
        {0xA3, 0xBC}, // Ј ј
        {0xA5, 0xB4}, // Ґ ґ
        {0xAA, 0xBA}, // Є є
        {0xAF, 0xBF}, // Ї ї
        {0xB2, 0xB3}, // І і
        {0xBD, 0xBE}, // Ѕ ѕ
    };
    pairs.insert(std::begin(others), std::end(others));

    for (int a = 1; a < 256; ++a) {
        for (int b = a + 1; b < 256; ++b) {
            const std::optional<NameKey> keyA = WrittenNameKey(std::string(1, char(a)));
            const std::optional<NameKey> keyB = WrittenNameKey(std::string(1, char(b)));
            ASSERT_TRUE(keyA && keyB) << a << " " << b;
            EXPECT_EQ(*keyA == *keyB, pairs.count({a, b}) == 1) << std::hex << a << " " << b;
        }
    }
}

TEST(DefinitionFileScan, ListsNamesThatAreNotAsciiAsNtfsDoes)
{
    ModFolder mod;
    // Upper-cased UTF-16 code units, in the order NTFS lists them; "(1251)"
    // names are raw Windows-1251 bytes on disk, the others UTF-8.
    const std::pair<std::string, const char *> files[] = {
        {"items_z.inf", "z 005A"},
        {"items_ß.inf", "ß 00DF, not SS"},
        {"items_ё.inf", "ё 0401"},
        {"items_а.inf", "а 0410"},
        {Cp1251("ITEMS_Б.INF"), "Б 0411 (1251)"},
        {Cp1251("items_Ю.inf"), "Ю 042E (1251)"},
        {"items_я.inf", "я 042F"},
        {"items_𐐨.inf", "𐐨 D801 DC28, not upper-cased"},
        {"items_ａ.inf", "ａ FF21"},
    };
    // Written in reverse, so that the order of writing is not the answer.
    for (auto file = std::rbegin(files); file != std::rend(files); ++file)
        mod.Write("sys/" + file->first, file->second);
    mod.Write("sys/іtems.inf", "Cyrillic і: no match");
    mod.Write("sys/" + Cp1251("items_ж.txt"), "no match");

    Paths expected;
    for (const auto &file : files)
        expected.emplace_back(file.second);
    EXPECT_EQ(LinesOf("sys\\items*.inf"), expected);
}

TEST(DefinitionFileScan, WildcardIgnoresCyrillicCase)
{
    ModFolder mod;
    mod.Write("sys/" + Cp1251("ПРЕДМЕТЫ.inf"), "1251");
    mod.Write("sys/Предметы2.inf", "UTF-8");
    mod.Write("sys/items.inf", "other");
    EXPECT_EQ(LinesOf(Cp1251("sys\\предметы*.inf").c_str()), (Paths{"1251", "UTF-8"}));
}

TEST(ReadablePath, ShowsEachComponentAsUtf8)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/mods/gfx/stone.bmp", "/mods/gfx/stone.bmp"},
        {"/моды/gfx/камень.bmp", "/моды/gfx/камень.bmp"},
        {"/моды/" + Cp1251("Камень") + "/x.bmp", "/моды/Камень/x.bmp"},
        {"/моды/" + Cp1251("лист.bmp"), "/моды/лист.bmp"},
        {"rel/" + Cp1251("Ёж") + "/", "rel/Ёж/"},
        {"\x98x.bmp", "\u0098x.bmp"},
        {"\xC3(.bmp", "Г(.bmp"}, // a broken UTF-8 sequence
        {"", ""},
    };
    for (const auto &[path, readable] : cases)
        EXPECT_EQ(ReadablePath(path), readable) << path;
}

// Windows-1251 as ICU decodes it, against glibc's iconv, for every byte. The
// one byte the code page leaves unassigned, which iconv refuses, is the C1
// control of that number, as in Windows' own table.
TEST(ReadablePath, DecodesEveryWindows1251ByteAsIconvDoes)
{
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const std::string raw(1, char(byte));
        iconv_t converter = iconv_open("UTF-8", "WINDOWS-1251");
        char out[8];
        char *inPointer = const_cast<char *>(raw.data()), *outPointer = out;
        size_t inLeft = 1, outLeft = sizeof out;
        const bool defined =
            iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != size_t(-1);
        iconv_close(converter);
        const std::string expected = defined ? std::string(out, sizeof out - outLeft) : "\u0098";
        EXPECT_EQ(ReadablePath(raw), expected) << std::hex << byte;
    }
}

} // namespace
