// The mod check on small mods, each with problems planted at known lines, and
// the exact report expected of it.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "mod_check.h"
#include "mod_folder.h"
#include "picture_fixtures.h"

namespace fs = std::filesystem;

namespace {

struct Report {
    int status = -1;
    std::vector<std::string> lines;
    std::string errors;
};

// The check of `folder`, entered as the program's start enters it, and left
// again afterwards.
Report Check(const std::string &folder)
{
    std::ostringstream out;
    std::ostringstream err;
    Report report;
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    report.status = RunModCheck(folder, out, err);
    fs::current_path(before);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        report.lines.push_back(line);
    report.errors = err.str();
    return report;
}

using Files = std::vector<std::pair<std::string, std::string>>;

// Two items with good icons, and a combination that uses both.
Files GoodMod()
{
    return {
        {"sys/items.inf", "id=1\r\nname=Stone\r\nicon=gfx\\stone.bmp\r\n"
                          "id=2\r\nname=Leaf\r\nicon=gfx\\leaf.ico\r\n"},
        {"sys/combinations.inf", "combi=start\r\nid=pile\r\nreq=1,2\r\ngen=2,stay\r\n"},
        {"gfx/stone.bmp", BitmapBytes(QSize(4, 4), Qt::gray)},
        {"gfx/leaf.ico", IconBytes(QSize(16, 16), Qt::green)},
    };
}

// The good mod with these files added or replaced.
Files GoodModWith(const Files &changes)
{
    Files files = GoodMod();
    for (const auto &change : changes) {
        bool replaced = false;
        for (auto &file : files)
            if (file.first == change.first) {
                file.second = change.second;
                replaced = true;
            }
        if (!replaced)
            files.push_back(change);
    }
    return files;
}

struct CheckCase {
    std::string name;
    Files files;
    std::vector<std::string> expected;
};

std::string Repeat(const std::string &text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

std::vector<CheckCase> Cases()
{
    const std::string bad = "not a picture at all";
    return {
        {"a sound mod", GoodMod(), {}},
        {"an item id that is no number selects no row",
         GoodModWith({{"sys/items.inf", "id=1\nname=Stone\nid=7 \nname=Seven\n"
                                        "icon=gfx\\nothing.bmp\nid=2\nname=Leaf\n"},
                      {"sys/combinations.inf", "combi=start\nreq=7\ngen=1\n"}}),
         {"sys/items.inf:3: неверный id предмета: '7 ' is not a valid integer value",
          "sys/combinations.inf:2: req=: нет предмета с id=7"}},
        {"the rejected text is shown as the box shows it, Cyrillic included",
         GoodModWith({{"sys/items_b.inf", "id=" + Cp1251(QStringLiteral("семь")) + "\n"}}),
         {"sys/items_b.inf:1: неверный id предмета: 'семь' is not a valid integer value"}},
        {"ids outside the table drop their lines until the next id",
         GoodModWith({{"sys/items_b.inf", "id=-1\nname=Minus\nid=2001\nname=Big\n"
                                          "icon=gfx\\nothing.bmp\nid=2000\nname=Last\n"
                                          "id=$7D1\n"}}),
         {"sys/items_b.inf:1: id предмета вне пределов 0..2000: -1",
          "sys/items_b.inf:3: id предмета вне пределов 0..2000: 2001",
          "sys/items_b.inf:8: id предмета вне пределов 0..2000: 2001"}},
        {"field lines before the first id fill row 0; a later file goes on",
         GoodModWith({{"sys/items.inf", "### items\nname=Zero\nicon=gfx\\nothing.bmp\n"
                                        "editor=0\nid=1\nname=Stone\n"},
                      {"sys/items_b.inf", "info=still the stone\nid=2\nname=Leaf\n"}}),
         {"sys/items.inf:2: строка до первого id=: пишет в строку 0, которая не показывается",
          "sys/items.inf:3: строка до первого id=: пишет в строку 0, которая не показывается",
          "sys/items.inf:4: строка до первого id=: пишет в строку 0, которая не показывается"}},
        {"an item defined again names where it was first defined",
         GoodModWith({{"sys/items_b.inf", "id=5\nname=A\nid=6\nid=6\nname=B\nid=5\ninfo=more\n"},
                      {"sys/items_c.inf", "id=5\nname=C\nid=7\nname=\nid=7\nname=D\nid=5\n"}}),
         {"sys/items_b.inf:6: предмет id=5 уже определён в sys/items_b.inf:1",
          "sys/items_c.inf:1: предмет id=5 уже определён в sys/items_b.inf:1",
          "sys/items_c.inf:7: предмет id=5 уже определён в sys/items_b.inf:1"}},
        {"entries whose numbers fail are reported and skipped",
         GoodModWith({{"sys/combinations.inf",
                       "combi=start\nreq=,3\nreq=12,x\nreq=99999999999\ngen=x\nreq=,\n"
                       "req=1,2\ngen=2,stay\n"}}),
         {"sys/combinations.inf:2: неверный id предмета в req=: '' is not a valid integer value",
          "sys/combinations.inf:3: неверное количество в req=: '' is not a valid integer value",
          "sys/combinations.inf:4: неверный id предмета в req=: '99999999999' is not a valid "
          "integer value",
          "sys/combinations.inf:5: неверный id предмета в gen=: '' is not a valid integer value",
          "sys/combinations.inf:6: неверный id предмета в req=: '' is not a valid integer value",
          "sys/combinations.inf:6: неверное количество в req=: '' is not a valid integer value"}},
        {"entries naming no defined item",
         GoodModWith(
             {{"sys/combinations.inf",
               "combi=start\nreq=99\nreq = 1\nreq=2500,2\ngen=0,5\ngen=1\nreq=1 , 3,stay\n"}}),
         {"sys/combinations.inf:2: req=: нет предмета с id=99",
          "sys/combinations.inf:4: req=: нет предмета с id=2500 (id больше 2000)"}},
        {"a requirement line that the product test sees too",
         GoodModWith({{"sys/combinations.inf", "combi=start\nreq=gen=7\n"}}),
         {"sys/combinations.inf:2: req=: нет предмета с id=7",
          "sys/combinations.inf:2: gen=: нет предмета с id=7"}},
        {"entries past the ninth",
         GoodModWith(
             {{"sys/combinations.inf", "combi=start\n" + Repeat("req=1\n", 10) +
                                           Repeat("gen=2\n", 10) + "combi=start\nreq=1\ngen=2\n"}}),
         {"sys/combinations.inf:11: больше 9 строк req= в комбинации: строка не читается",
          "sys/combinations.inf:21: больше 9 строк gen= в комбинации: строка не читается"}},
        {"combinations without products or requirements",
         GoodModWith({{"sys/combinations.inf", "combi=start\nid=a\nreq=1\ncombi=start\ngen=2\n"
                                               "combi=start\nid=empty\ncombi=start \n"}}),
         {"sys/combinations.inf:1: комбинация без gen=",
          "sys/combinations.inf:4: комбинация без req=",
          "sys/combinations.inf:6: комбинация без gen=",
          "sys/combinations.inf:6: комбинация без req="}},
        {"lines before the first combination; a combination goes on in the next file",
         GoodModWith({{"sys/combinations.inf", "id=zero\nreq=1\ngen=2\ncombi=start\nreq=1\n"},
                      {"sys/combinations_b.inf", "gen=2\n"}}),
         {"sys/combinations.inf:1: строка до первой combi=start: комбинация 0 не показывается",
          "sys/combinations.inf:2: строка до первой combi=start: комбинация 0 не показывается",
          "sys/combinations.inf:3: строка до первой combi=start: комбинация 0 не показывается"}},
        {"combinations past the 2000th",
         GoodModWith({{"sys/combinations.inf", Repeat("combi=start\nreq=1\ngen=2\n", 2000) +
                                                   "combi=start\nreq=99\ncombi=start\n"}}),
         {"sys/combinations.inf:6001: комбинация после 2000-й: не читается",
          "sys/combinations.inf:6003: комбинация после 2000-й: не читается"}},
        {"icons as the views load them, at the icon line that gave the row its icon",
         GoodModWith({{"sys/items_b.inf",
                       "id=11\nname=Missing\nicon=gfx\\nothing.bmp\n"   // 1-3
                       "id=12\nname=Png\nicon=gfx\\picture.png\n"       // 4-6
                       "id=13\nname=NoExtension\nicon=gfx\\picture\n"   // 7-9
                       "id=14\nname=BadBitmap\nicon=gfx\\bad.bmp\n"     // 10-12
                       "id=15\nname=BadIcon\nicon=gfx\\bad.ico\n"       // 13-15
                       "id=16\nname=BadMetafile\nicon=gfx\\bad.emf\n"   // 16-18
                       "id=17\nname=FixedLater\nicon=gfx\\bad.bmp\n"    // 19-21
                       "icon=GFX\\Stone.BMP\n"                          // 22
                       "id=18\nname=BrokenLater\nicon=gfx\\stone.bmp\n" // 23-25
                       "icon=gfx\\bad.bmp\n"                            // 26
                       "id=19\nicon=gfx\\bad.bmp\n"                     // 27-28
                       "id=20\nicon=gfx\\bad.bmp\n"                     // 29-30
                       "id=21\nname=NoIcon\nicon=\n"                    // 31-33
                       "id=22\nname=Folder\nicon=gfx\n"},               // 34-36
                      {"sys/combinations.inf", "combi=start\nreq=19\ngen=1\n"},
                      {"gfx/picture.png", BitmapBytes(QSize(2, 2), Qt::red)},
                      {"gfx/picture", BitmapBytes(QSize(2, 2), Qt::red)},
                      {"gfx/bad.bmp", bad},
                      {"gfx/bad.ico", bad},
                      {"gfx/bad.emf", bad}}),
         {"sys/items_b.inf:3: файл иконки не найден: gfx\\nothing.bmp",
          "sys/items_b.inf:6: иконка не загружается: Unknown picture file extension (.png)",
          "sys/items_b.inf:9: иконка не загружается: Unknown picture file extension (.)",
          "sys/items_b.inf:12: иконка не загружается: Bitmap image is not valid",
          "sys/items_b.inf:15: иконка не загружается: Icon image is not valid",
          "sys/items_b.inf:18: иконка не загружается: Metafile is not valid",
          "sys/items_b.inf:26: иконка не загружается: Bitmap image is not valid",
          "sys/items_b.inf:28: иконка не загружается: Bitmap image is not valid",
          "sys/items_b.inf:36: файл иконки не найден: gfx",
          "sys/combinations.inf:2: req=: нет предмета с id=19"}},
        {"a Cyrillic icon path",
         GoodModWith({{"sys/items_b.inf",
                       "id=3\nname=x\nicon=" + Cp1251(QStringLiteral("gfx\\камень.bmp")) + "\n"}}),
         {"sys/items_b.inf:3: файл иконки не найден: gfx\\камень.bmp"}},
        {"files named as they are on disk, in the order Windows lists them",
         {{"SYS/Items_B.INF", "name=b\n"},
          {"SYS/items-a.inf", "name=a\n"},
          {"SYS/ITEMS.INF", "name=c\n"},
          {"SYS/Combinations.Inf", "req=1\n"}},
         {"SYS/items-a.inf:1: строка до первого id=: пишет в строку 0, которая не показывается",
          "SYS/ITEMS.INF:1: строка до первого id=: пишет в строку 0, которая не показывается",
          "SYS/Items_B.INF:1: строка до первого id=: пишет в строку 0, которая не показывается",
          "SYS/Combinations.Inf:1: строка до первой combi=start: комбинация 0 не показывается"}},
        {"the line rules number the lines",
         GoodModWith({{"sys/items_b.inf", "id=3\r\nname=jo\rined\r\nname=x\x1a"
                                          "id=4\nicon=gfx\\nothing.bmp\n\x1aid=5\nname=y\n"}}),
         {"sys/items_b.inf:4: файл иконки не найден: gfx\\nothing.bmp"}},
        {"no sys folder", {{"readme.txt", "name=x\n"}}, {}},
    };
}

TEST(ModCheck, ReportsEveryPlantedProblemAtItsLine)
{
    for (const CheckCase &test : Cases()) {
        SCOPED_TRACE(test.name);
        ModFolder mod;
        for (const auto &[path, bytes] : test.files)
            mod.Write(path, bytes);
        const Report report = Check(mod.Root().string());
        EXPECT_EQ(report.lines, test.expected);
        EXPECT_EQ(report.status, test.expected.empty() ? 0 : 1);
        EXPECT_EQ(report.errors, "");
    }
}

TEST(ModCheck, SampleModReportsOnlyTheIconItLeavesOutOnPurpose)
{
    const Report report = Check(SAMPLE_MOD);
    EXPECT_EQ(report.lines, std::vector<std::string>{
                                "sys/items_tools.inf:21: файл иконки не найден: gfx\\missing.bmp"});
    EXPECT_EQ(report.status, 1);
}

// Only permissions make these faults, and root reads everything: run as
// another user by the check.unprivileged test.
TEST(ModCheck, UnreadableFilesAreReportedAndTheCheckGoesOn)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    ModFolder mod;
    mod.Write("sys/items.inf", "id=1\nname=Locked\n");
    mod.Write("sys/items_b.inf", "id=2\nname=Open\nicon=gfx\\locked.bmp\n");
    mod.Write("sys/combinations.inf", "combi=start\nreq=2\ngen=3\n");
    mod.Write("gfx/locked.bmp", BitmapBytes(QSize(2, 2), Qt::red));
    ASSERT_EQ(chmod("sys/items.inf", 0), 0);
    ASSERT_EQ(chmod("gfx/locked.bmp", 0), 0);
    const std::string denied = std::strerror(EACCES);
    const Report report = Check(".");
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{
                  "sys/items.inf:0: файл не читается: File access denied (" + denied + ")",
                  "sys/items_b.inf:3: иконка не загружается: Cannot open file \"" +
                      (fs::current_path() / "gfx/locked.bmp").string() + "\". " + denied,
                  "sys/combinations.inf:3: gen=: нет предмета с id=3",
              }));
    EXPECT_EQ(report.status, 1);
}

TEST(ModCheck, UnreadableFolderCannotBeChecked)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root enters and lists every folder";
    // One that cannot be entered is the program's start's to report (the
    // command line's tests): this one can be entered but not listed.
    ModFolder mod;
    mod.MakeFolder("unlisted");
    ASSERT_EQ(chmod("unlisted", S_IXUSR), 0);
    const Report report = Check("unlisted");
    EXPECT_EQ(report.status, 2);
    EXPECT_EQ(report.lines, std::vector<std::string>{});
    EXPECT_EQ(report.errors,
              "kettrow: папка не читается: unlisted: " + std::string(std::strerror(EACCES)) + "\n");
    chmod("unlisted", S_IRWXU);
}

} // namespace
