// The mod check on small mods, each with problems planted at known lines, and
// the exact report expected of it.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "mod_check.h"
#include "mod_files.h"
#include "mod_folder.h"
#include "picture_bytes.h"
#include "texts.h"
#include "windows_text.h"

#ifdef _WIN32
#include "windows_picture_decoder.h"
using PlatformPictureDecoder = WindowsPictureDecoder;
#else
#include "qt_picture_decoder.h"
using PlatformPictureDecoder = QtPictureDecoder;
#endif

namespace fs = std::filesystem;

namespace {

// What one run of the check left behind: the status RunModCheck returned, standard output cut into
// lines, and standard error kept whole. Each test compares the whole vector and string, so the
// order and count of report lines are part of every expectation.
struct Report {
    // Starts at -1, a status RunModCheck is never expected to give, until Check stores the real
    // one. The tests expect 0 when no line is printed, 1 when any warning or error is, and 2 when
    // the folder cannot be listed.
    int status = -1;
    // Standard output split at each '\n' by getline, with the breaks removed; an empty output
    // leaves this empty, which is what a sound mod must give.
    std::vector<std::string> lines;
    // Standard error kept as one string, so a test can demand it is exactly "" or one exact line.
    std::string errors;
};

// The check of `folder`, entered as the program's start enters it, and left
// again afterwards; `given` is the folder as the user named it ("" for
// none, the working directory).
Report Check(const std::string &folder, const std::string &given = "")
{
    // Both streams are in memory, so RunModCheck's output is read back whole and the process's own
    // standard output and error stay untouched.
    std::ostringstream out;
    std::ostringstream err;
    Report report;
    // Remembered so the working directory can be given back after the run: the tests go on using
    // relative paths after Check, such as chmod("unlisted", ...) or removing "sys/items_b.inf".
    const fs::path before = fs::current_path();
    // Entering the folder here plays the part of the program's start: RunModCheck reads sys
    // relative to the working directory, and `given` only shapes the places it prints.
    fs::current_path(folder);
    // The platform's decoder, chosen by the _WIN32 alias above, so icon failures carry its own
    // texts, such as "Bitmap image is not valid" or "Unknown picture file extension (.png)".
    PlatformPictureDecoder pictures;
    // `given` changes only the prefix of each printed place, as
    // PathsAreRelativeToWhereTheCommandWasGiven shows; "" gives bare places such as
    // "sys/items.inf:3".
    report.status = RunModCheck(given, out, err, pictures);
    // Restored before the output is parsed, so the directory is back even when the expectations
    // that follow fail.
    fs::current_path(before);
    // The captured text is re-read as a stream so getline can cut it; a last line with no break is
    // still kept.
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        report.lines.push_back(line);
    // Copied as is, breaks included, so UnreadableFolderCannotBeChecked can compare it with a line
    // ending in "\n".
    report.errors = err.str();
    return report;
}

// A report line in both languages; the one expected is the one the tests'
// locale asks for.
struct Line {
    // The Russian text of the line, chosen when MessageLanguage() is "ru".
    std::string russian;
    // The English text, chosen for every other language.
    std::string english;
};

// Decides by MessageLanguage(), which check_main leaves to the user's locale through
// setlocale(LC_ALL, ""); the same suite thus passes in either language.
bool Russian()
{
    return MessageLanguage() == "ru";
}

// Maps each Line to one string in the same order, so the result compares directly with
// Report::lines; an empty list gives an empty vector, a clean report.
std::vector<std::string> InLanguage(const std::vector<Line> &lines)
{
    std::vector<std::string> chosen;
    for (const Line &line : lines)
        chosen.push_back(Russian() ? line.russian : line.english);
    return chosen;
}

// "<place>: error: <message>" and "<place>: warning: <message>".
Line Error(const std::string &place, const std::string &russian, const std::string &english)
{
    // The place comes first unchanged: Error("sys/items.inf:3", ...) gives "sys/items.inf:3:
    // error: ..." in English and "sys/items.inf:3: ошибка: ..." in Russian. A place may also be a
    // bare folder name or "sys:0", for reports with no line.
    return {place + ": ошибка: " + russian, place + ": error: " + english};
}

// Built like Error with the word for warning; the tests expect status 1 for a report of warnings
// only, just as for errors.
Line Warning(const std::string &place, const std::string &russian, const std::string &english)
{
    return {place + ": предупреждение: " + russian, place + ": warning: " + english};
}

using Files = std::vector<std::pair<std::string, std::string>>;

// Two items with good icons, and a combination that uses both.
Files GoodMod()
{
    // Items 1 and 2 with a bitmap and an icon that decode, and one combination that needs both and
    // makes item 2, so every number refers to a defined item and the report is empty. The order
    // matters: NumberCases appends to files[0], the items, and files[1], the combinations. Lines
    // end in CR LF, as the game's files do.
    return {
        {"sys/items.inf", "id=1\r\nname=Stone\r\nicon=gfx\\stone.bmp\r\n"
                          "id=2\r\nname=Leaf\r\nicon=gfx\\leaf.ico\r\n"},
        {"sys/combinations.inf", "combi=start\r\nid=pile\r\nreq=1,2\r\ngen=2,stay\r\n"},
        {"gfx/stone.bmp", BitmapBytes(4, 4, 0xA0A0A4)},
        {"gfx/leaf.ico", IconBytes(16, 16, 0x00FF00)},
    };
}

// The good mod with these files added or replaced.
Files GoodModWith(const Files &changes)
{
    // A change whose path is already present replaces its bytes in place, keeping the file order;
    // any other is appended. Paths compare exactly, so "SYS/items.inf" would be added beside
    // "sys/items.inf" rather than replace it.
    Files files = GoodMod();
    for (const auto &change : changes) {
        // Reset for each change; it stays false only when no file of the mod has the change's
        // path.
        bool replaced = false;
        for (auto &file : files)
            if (file.first == change.first) {
                file.second = change.second;
                replaced = true;
            }
        if (!replaced)
            files.push_back(change);
    }
    // Every file of GoodMod is kept unless a change replaced its bytes, so each case still has the
    // good icons and items 1 and 2.
    return files;
}

// One mod to check and the report lines expected of it, in the order the check prints them; an
// empty list means status 0, any line status 1.
struct CheckCase {
    std::string name;
    Files files;
    std::vector<Line> expected;
};

// `times` copies joined end to end; zero or fewer give "". Used for ten req= lines and for 2000
// combinations of three lines, 6000 lines in all.
std::string Repeat(const std::string &text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// An item file and a combination file as the game's own look (see
// REAL-MODS.md): every key the game reads, comments, script blocks.
std::string GameShapedItems()
{
    // Comment lines, every item key and a script block. Inside it "Name=1; ID = 2;" would
    // otherwise be misspelt keys. The case that uses it expects an empty report, so the text
    // between script=start and script=end must never be checked as keys. The last line has no line
    // break.
    return "### Tools\r\n"
           "id=3\r\nname=Bone Needle\r\ngroup=tool\r\nicon=gfx\\stone.bmp\r\n"
           "model=gfx\\needle.b3d\r\nscale=0.4\r\ncolor=255,255,255\r\nalpha=1\r\n"
           "shine=0.2\r\nblend=1\r\nfx=16\r\nmat=wood\r\nweight=40\r\n"
           "info=A needle carved from bone.\r\nbehaviour=blade\r\ndamage=2\r\n"
           "healthchange=-5\r\nrate=20\r\ndrag=1.5\r\nspeed=30\r\nhealth=100\r\n"
           "range=40\r\nweaponstate=2\r\n"
           "script=start\r\n\ton:use {\r\n\t\tif (playergotitem(3)>0){\r\n"
           "\t\t\tmsg \"You mend the net.\",4;\r\n\t\t\tName=1; ID = 2;\r\n\t\t}\r\n\t}\r\n"
           "script=end";
}

// Like the items above: a "###" comment that holds "id=3", "combi=Start; reg=1;" inside a script,
// and a combination closed by combi=end. Each must pass without a word.
std::string GameShapedCombinations()
{
    return "### Needles (id=3)\r\n"
           "combi=start\r\nid=needle\r\nreq=1,1\r\nreq=2,2,stay\r\ngen=3,1\r\n"
           "genname=Bone Needle\r\nscript=start\r\n\tmsg \"A needle!\",4;\r\n"
           "\tcombi=Start; reg=1;\r\nscript=end\r\ncombi=end";
}

// `text` as UTF-16 little-endian, after `mark`.
std::string Utf16(const std::string &mark, const std::string &text)
{
    // Every byte of `text` is followed by a zero byte, which is UTF-16 little-endian only for
    // ASCII text, all these cases hold. `mark` is "\xFF\xFE", the byte-order mark, or "" for none.
    // For example, ("\xFF\xFE", "id") gives FF FE 69 00 64 00.
    std::string bytes = mark;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Shared by every case with field lines above the first id=; each such line gets this warning
// once, at its own line.
const std::string BeforeFirstIdRu =
    "строка до первого id=: пишет в строку 0, которая не показывается";
const std::string BeforeFirstIdEn =
    "line before the first id=: it writes row 0, which is not shown";
// The same for combination lines above the first combi=start, which the message says go to
// combination 0, never shown.
const std::string BeforeFirstCombinationRu =
    "строка до первой combi=start: комбинация 0 не показывается";
const std::string BeforeFirstCombinationEn =
    "line before the first combi=start: combination 0 is not shown";

std::vector<CheckCase> Cases()
{
    // Bytes that are no picture of any kind, written under .bmp, .ico and .emf names so each
    // decoder path gives its own error text.
    const std::string bad = "not a picture at all";
    // Place prefixes for the expected lines; a case's own extra files are named in full.
    const std::string items = "sys/items.inf";
    const std::string itemsB = "sys/items_b.inf";
    const std::string combinations = "sys/combinations.inf";
    return {
        {"a sound mod", GoodMod(), {}},
        {"an item id that is no number selects no row",
         GoodModWith({{"sys/items.inf", "id=1\nname=Stone\nid=7 \nname=Seven\n"
                                        "icon=gfx\\nothing.bmp\nid=2\nname=Leaf\n"},
                      {"sys/combinations.inf", "combi=start\nreq=7\ngen=1\n"}}),
         {Error(items + ":3", "id предмета: «7 » — не число", "item id: '7 ' is not a number"),
          Warning(combinations + ":2", "req=: нет предмета с id=7", "req=: no item with id=7")}},
        {"the rejected text is quoted, Cyrillic included",
         GoodModWith({{"sys/items_b.inf", "id=" + Utf8ToWindows1251("семь") + "\n"}}),
         {Error(itemsB + ":1", "id предмета: «семь» — не число",
                "item id: 'семь' is not a number")}},
        {"ids outside the table drop their lines until the next id",
         GoodModWith({{"sys/items_b.inf", "id=-1\nname=Minus\nid=2001\nname=Big\n"
                                          "icon=gfx\\nothing.bmp\nid=2000\nname=Last\n"
                                          "id=$7D1\n"}}),
         {Warning(itemsB + ":1", "id предмета вне пределов 0..2000: -1",
                  "item id outside 0..2000: -1"),
          Warning(itemsB + ":3", "id предмета вне пределов 0..2000: 2001",
                  "item id outside 0..2000: 2001"),
          Warning(itemsB + ":8", "id предмета вне пределов 0..2000: 2001",
                  "item id outside 0..2000: 2001")}},
        {"field lines before the first id fill row 0; a later file goes on",
         GoodModWith({{"sys/items.inf", "### items\nname=Zero\nicon=gfx\\nothing.bmp\n"
                                        "editor=0\nid=1\nname=Stone\n"},
                      {"sys/items_b.inf", "info=still the stone\nid=2\nname=Leaf\n"}}),
         {Warning(items + ":2", BeforeFirstIdRu, BeforeFirstIdEn),
          Warning(items + ":3", BeforeFirstIdRu, BeforeFirstIdEn),
          Warning(items + ":4", BeforeFirstIdRu, BeforeFirstIdEn)}},
        {"an item defined again names where it was first defined",
         GoodModWith({{"sys/items_b.inf", "id=5\nname=A\nid=6\nid=6\nname=B\nid=5\ninfo=more\n"},
                      {"sys/items_c.inf", "id=5\nname=C\nid=7\nname=\nid=7\nname=D\nid=5\n"}}),
         {Warning(itemsB + ":6", "предмет id=5 уже определён в sys/items_b.inf:1",
                  "item id=5 is already defined at sys/items_b.inf:1"),
          Warning("sys/items_c.inf:1", "предмет id=5 уже определён в sys/items_b.inf:1",
                  "item id=5 is already defined at sys/items_b.inf:1"),
          Warning("sys/items_c.inf:7", "предмет id=5 уже определён в sys/items_b.inf:1",
                  "item id=5 is already defined at sys/items_b.inf:1")}},
        {"entries whose numbers fail are reported, quoted as written, and skipped",
         GoodModWith({{"sys/combinations.inf",
                       "combi=start\nreq=,3\nreq=12,abc\nreq=99999999999\ngen=x\nreq= , \n"
                       "req=1, a b,stay\nreq=1,2\ngen=2,stay\n"}}),
         {Error(combinations + ":2", "id предмета в req=: в «» нет цифр",
                "item id in req=: '' has no digits"),
          Error(combinations + ":3", "количество в req=: в «abc» нет цифр",
                "count in req=: 'abc' has no digits"),
          Error(combinations + ":4", "id предмета в req=: «99999999999» — слишком большое число",
                "item id in req=: '99999999999' is too large a number"),
          Error(combinations + ":5", "id предмета в gen=: в «x» нет цифр",
                "item id in gen=: 'x' has no digits"),
          Error(combinations + ":6", "id предмета в req=: в «» нет цифр",
                "item id in req=: '' has no digits"),
          Error(combinations + ":6", "количество в req=: в «» нет цифр",
                "count in req=: '' has no digits"),
          Error(combinations + ":7", "количество в req=: в «a b» нет цифр",
                "count in req=: 'a b' has no digits")}},
        {"entries naming no defined item",
         GoodModWith(
             {{"sys/combinations.inf",
               "combi=start\nreq=99\nreq = 1\nreq=2500,2\ngen=0,5\ngen=1\nreq=1 , 3,stay\n"}}),
         {Warning(combinations + ":2", "req=: нет предмета с id=99", "req=: no item with id=99"),
          Warning(combinations + ":3", "«req =» не читается: читается только «req=», без пробелов",
                  "'req =' is not read: only 'req=' is, without spaces"),
          Warning(combinations + ":4", "req=: нет предмета с id=2500 (id больше 2000)",
                  "req=: no item with id=2500 (ids end at 2000)")}},
        {"a requirement line that the product test sees too",
         GoodModWith({{"sys/combinations.inf", "combi=start\nreq=gen=7\n"}}),
         {Warning(combinations + ":2", "id предмета в req=: «gen=7» читается как 7",
                  "item id in req=: 'gen=7' is read as 7"),
          Warning(combinations + ":2", "req=: нет предмета с id=7", "req=: no item with id=7"),
          Warning(combinations + ":2", "gen=: нет предмета с id=7", "gen=: no item with id=7")}},
        {"entries past the ninth",
         GoodModWith(
             {{"sys/combinations.inf", "combi=start\n" + Repeat("req=1\n", 10) +
                                           Repeat("gen=2\n", 10) + "combi=start\nreq=1\ngen=2\n"}}),
         {Warning(combinations + ":11", "больше 9 строк req= в комбинации: строка не читается",
                  "more than 9 req= lines in a combination: line not read"),
          Warning(combinations + ":21", "больше 9 строк gen= в комбинации: строка не читается",
                  "more than 9 gen= lines in a combination: line not read")}},
        {"combinations without products or requirements",
         GoodModWith({{"sys/combinations.inf", "combi=start\nid=a\nreq=1\ncombi=start\ngen=2\n"
                                               "combi=start\nid=empty\ncombi=start \n"}}),
         {Warning(combinations + ":1", "комбинация без gen=", "combination without gen="),
          Warning(combinations + ":4", "комбинация без req=", "combination without req="),
          Warning(combinations + ":6", "комбинация без gen=", "combination without gen="),
          Warning(combinations + ":6", "комбинация без req=", "combination without req="),
          Warning(combinations + ":8",
                  "«combi=start » не читается: читается только «combi=start», без пробелов",
                  "'combi=start ' is not read: only 'combi=start' is, without spaces")}},
        {"lines before the first combination; a combination goes on in the next file",
         GoodModWith({{"sys/combinations.inf", "id=zero\nreq=x1\ngen=2,0\ncombi=start\nreq=1\n"},
                      {"sys/combinations_b.inf", "gen=2\n"}}),
         {Warning(combinations + ":1", BeforeFirstCombinationRu, BeforeFirstCombinationEn),
          Warning(combinations + ":2", BeforeFirstCombinationRu, BeforeFirstCombinationEn),
          Warning(combinations + ":3", BeforeFirstCombinationRu, BeforeFirstCombinationEn)}},
        {"combinations past the 2000th",
         GoodModWith({{"sys/combinations.inf", Repeat("combi=start\nreq=1\ngen=2\n", 2000) +
                                                   "combi=start\nreq=99\ncombi=start\n"}}),
         {Warning(combinations + ":6001", "комбинация после 2000-й: не читается",
                  "combination after the 2000th: not read"),
          Warning(combinations + ":6003", "комбинация после 2000-й: не читается",
                  "combination after the 2000th: not read")}},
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
                      {"gfx/picture.png", BitmapBytes(2, 2, 0xFF0000)},
                      {"gfx/picture", BitmapBytes(2, 2, 0xFF0000)},
                      {"gfx/bad.bmp", bad},
                      {"gfx/bad.ico", bad},
                      {"gfx/bad.emf", bad}}),
         {Warning(itemsB + ":3", "файл иконки не найден: gfx\\nothing.bmp",
                  "icon file not found: gfx\\nothing.bmp"),
          Error(itemsB + ":6", "иконка не загружается: Unknown picture file extension (.png)",
                "icon cannot be loaded: Unknown picture file extension (.png)"),
          Error(itemsB + ":9", "иконка не загружается: Unknown picture file extension (.)",
                "icon cannot be loaded: Unknown picture file extension (.)"),
          Error(itemsB + ":12", "иконка не загружается: Bitmap image is not valid",
                "icon cannot be loaded: Bitmap image is not valid"),
          Error(itemsB + ":15", "иконка не загружается: Icon image is not valid",
                "icon cannot be loaded: Icon image is not valid"),
          Error(itemsB + ":18", "иконка не загружается: Metafile is not valid",
                "icon cannot be loaded: Metafile is not valid"),
          Error(itemsB + ":26", "иконка не загружается: Bitmap image is not valid",
                "icon cannot be loaded: Bitmap image is not valid"),
          Error(itemsB + ":28", "иконка не загружается: Bitmap image is not valid",
                "icon cannot be loaded: Bitmap image is not valid"),
          Warning(itemsB + ":36", "иконка — не обычный файл, а папка: gfx",
                  "icon is not a regular file but a folder: gfx"),
          Warning(combinations + ":2", "req=: нет предмета с id=19", "req=: no item with id=19")}},
        {"a Cyrillic icon path",
         GoodModWith({{"sys/items_b.inf",
                       "id=3\nname=x\nicon=" + Utf8ToWindows1251("gfx\\камень.bmp") + "\n"}}),
         {Warning(itemsB + ":3", "файл иконки не найден: gfx\\камень.bmp",
                  "icon file not found: gfx\\камень.bmp")}},
        {"files named as they are on disk, in the order Windows lists them",
         {{"SYS/Items_B.INF", "name=b\n"},
          {"SYS/items-a.inf", "name=a\n"},
          {"SYS/ITEMS.INF", "name=c\n"},
          {"SYS/Combinations.Inf", "req=1\n"}},
         {Warning("SYS/items-a.inf:1", BeforeFirstIdRu, BeforeFirstIdEn),
          Warning("SYS/ITEMS.INF:1", BeforeFirstIdRu, BeforeFirstIdEn),
          Warning("SYS/Items_B.INF:1", BeforeFirstIdRu, BeforeFirstIdEn),
          Warning("SYS/Combinations.Inf:1", BeforeFirstCombinationRu, BeforeFirstCombinationEn)}},
#ifndef _WIN32
        // Windows names are UTF-16: a name cannot hold raw bytes there.
        {"names kept as raw Windows-1251 bytes are printed as UTF-8",
         {{"sys/items_\xCF\xF0\xE5\xE4\xEC\xE5\xF2\xFB.inf", "name=b\nid=1\nname=Stone\nid=1\n"},
          {"sys/items.inf", "name=a\n"}},
         {Warning("sys/items.inf:1", BeforeFirstIdRu, BeforeFirstIdEn),
          Warning("sys/items_Предметы.inf:1", BeforeFirstIdRu, BeforeFirstIdEn),
          Warning("sys/items_Предметы.inf:4",
                  "предмет id=1 уже определён в sys/items_Предметы.inf:2",
                  "item id=1 is already defined at sys/items_Предметы.inf:2")}},
#endif
        {"a reader's key written otherwise is named, with the key meant",
         GoodModWith(
             {{"sys/items_b.inf", "id=3\nName=Three\nid =4\n name=Four\nnmae=Four\nicn=gfx\\a.bmp\n"
                                  "edtor=0\nID=5\n"},
              {"sys/items_c.inf", "\xEF\xBB\xBFid=6\nname=Six\n"},
              {"sys/combinations.inf",
               "combi=start\nreq=1\ngen=2\nCombi=start\nreg=1\ncombi=strat\n"}}),
         {Warning(itemsB + ":2", "«Name=» не читается: читается только «name=», строчными буквами",
                  "'Name=' is not read: only 'name=' is, in lower case"),
          Warning(itemsB + ":3", "«id =» не читается: читается только «id=», без пробелов",
                  "'id =' is not read: only 'id=' is, without spaces"),
          Warning(itemsB + ":4", "« name=» не читается: читается только «name=», без пробелов",
                  "' name=' is not read: only 'name=' is, without spaces"),
          Warning(itemsB + ":5", "«nmae=» не читается: возможно, имелось в виду «name=»",
                  "'nmae=' is not read: perhaps 'name=' was meant"),
          Warning(itemsB + ":6", "«icn=» не читается: возможно, имелось в виду «icon=»",
                  "'icn=' is not read: perhaps 'icon=' was meant"),
          Warning(itemsB + ":7", "«edtor=» не читается: возможно, имелось в виду «editor=»",
                  "'edtor=' is not read: perhaps 'editor=' was meant"),
          Warning(itemsB + ":8", "«ID=» не читается: читается только «id=», строчными буквами",
                  "'ID=' is not read: only 'id=' is, in lower case"),
          Warning("sys/items_c.inf:1",
                  "«id=» не читается: перед ним стоит метка порядка байтов (файл сохранён как "
                  "UTF-8 с BOM)",
                  "'id=' is not read: a byte-order mark stands before it (the file is saved as "
                  "UTF-8 with BOM)"),
          Warning(combinations + ":4",
                  "«Combi=start» не читается: читается только «combi=start», строчными буквами",
                  "'Combi=start' is not read: only 'combi=start' is, in lower case"),
          Warning(combinations + ":5", "«reg=» не читается: возможно, имелось в виду «req=»",
                  "'reg=' is not read: perhaps 'req=' was meant"),
          Warning(combinations + ":6",
                  "«combi=strat» не читается: возможно, имелось в виду «combi=start»",
                  "'combi=strat' is not read: perhaps 'combi=start' was meant")}},
        {"a mod in the shape of the game's own has nothing to say",
         GoodModWith({{"sys/items_tools.inf", GameShapedItems()},
                      {"sys/combinations_tools.inf", GameShapedCombinations()}}),
         {}},
        {"a file that gives the readers nothing is named, with the likely cause",
         GoodModWith({{"sys/items_b.inf", Utf16("\xFF\xFE", "id=3\r\nname=Three\r\n")},
                      {"sys/items_c.inf", Utf16("", "id=4\r\nname=Four\r\n")},
                      {"sys/items_d.inf", "### Tools\rid=5\rname=Five\r"},
                      {"sys/items_e.inf", "Something else entirely.\r\nNo keys here.\r\n"},
                      {"sys/items_f.inf", "### Only a comment\r\n\r\n   \r\n"},
                      {"sys/items_g.inf", ""}}),
         {Warning(itemsB + ":0",
                  "ни одна строка файла не читается: это текст в UTF-16; сохраните его в "
                  "Windows-1251 (ANSI)",
                  "no line of the file is read: it is UTF-16 text; save it as Windows-1251 (ANSI)"),
          Warning("sys/items_c.inf:0",
                  "ни одна строка файла не читается: это текст в UTF-16; сохраните его в "
                  "Windows-1251 (ANSI)",
                  "no line of the file is read: it is UTF-16 text; save it as Windows-1251 (ANSI)"),
          Warning("sys/items_d.inf:0",
                  "ни одна строка файла не читается: его строки кончаются одним CR, который "
                  "строку не завершает; сохраните его с концами строк CR LF",
                  "no line of the file is read: its lines end in CR alone, which ends no line; "
                  "save it with CR LF line ends"),
          Warning("sys/items_e.inf:0", "ни одна строка файла не читается",
                  "no line of the file is read")}},
        {"control characters are quoted visibly, never cut",
         GoodModWith(
             {{"sys/items_b.inf",
               std::string("id=2\0 3\nid=7\nname=x\nicon=gfx\\a\0b.bmp\nid=\x1b[31m\n", 46)}}),
         {Error(itemsB + ":1", "id предмета: «2␀ 3» — не число", "item id: '2␀ 3' is not a number"),
          Warning(itemsB + ":4", "файл иконки не найден: gfx\\a␀b.bmp",
                  "icon file not found: gfx\\a␀b.bmp"),
          Error(itemsB + ":5", "id предмета: «␛[31m» — не число",
                "item id: '␛[31m' is not a number")}},
        {"the line rules number the lines",
         GoodModWith({{"sys/items_b.inf", "id=3\r\nname=jo\rined\r\nname=x\x1a"
                                          "id=4\nicon=gfx\\nothing.bmp\n\x1aid=5\nname=y\n"}}),
         {Warning(itemsB + ":4", "файл иконки не найден: gfx\\nothing.bmp",
                  "icon file not found: gfx\\nothing.bmp")}},
    };
}

// Each case gets its own ModFolder, so no file of one case reaches the next; SCOPED_TRACE names
// the case whose expectation failed.
TEST(ModCheck, ReportsEveryPlantedProblemAtItsLine)
{
    for (const CheckCase &test : Cases()) {
        SCOPED_TRACE(test.name);
        ModFolder mod;
        for (const auto &[path, bytes] : test.files)
            mod.Write(path, bytes);
        // No name is given, so places print relative to the mod, as "sys/items.inf:3".
        const Report report = Check(mod.Root().string());
        EXPECT_EQ(report.lines, InLanguage(test.expected));
        // Status follows from the expected lines alone: 0 for none, 1 for any warning or error.
        EXPECT_EQ(report.status, test.expected.empty() ? 0 : 1);
        // None of these mods may print on standard error; every problem goes to the report.
        EXPECT_EQ(report.errors, "");
    }
}

// Where the readers read a number otherwise than it is written, one row per
// rule: the item reader's (spaces first, a sign, "$", "x", "X", "0x", "0X"
// hexadecimal) and the combination reader's (spaces and the first ",stay"
// deleted, the text split at its first comma, every character but the digits
// dropped). The line is added to the good mod's items (after its two items)
// or to its only combination.
struct NumberCase {
    // Shown by SCOPED_TRACE with the line, since names repeat, such as "a plus sign" and "leading
    // zeros".
    std::string name;
    // True: the line joins GoodMod's items file; false: it joins the good mod's only combination.
    bool itemLine;
    // One line, written without its line break; the test adds CR LF.
    std::string line;
    // Each pair becomes one warning at the single place the test computes; an empty list means the
    // number is read as written.
    std::vector<std::pair<std::string, std::string>> messages; // Russian, English
};

// The combination cases follow the rule above. "req=1,2.5" drops the point, so 25; "gen=2,1,3"
// splits at the first comma only, so its count "1,3" is read as 13; "req=2,1,stay0" deletes the
// first ",stay" but keeps the 0, so 10. A count of 0 warns even when read as written.
const NumberCase NumberCases[] = {
    {"plain id", true, "id=7", {}},
    {"spaces before the id",
     true,
     "id= 7",
     {{"id предмета: « 7» читается как 7", "item id: ' 7' is read as 7"}}},
    {"a plus sign",
     true,
     "id=+7",
     {{"id предмета: «+7» читается как 7", "item id: '+7' is read as 7"}}},
    {"minus zero",
     true,
     "id=-0",
     {{"id предмета: «-0» читается как 0", "item id: '-0' is read as 0"}}},
    {"leading zeros",
     true,
     "id=007",
     {{"id предмета: «007» читается как 7", "item id: '007' is read as 7"}}},
    {"dollar hexadecimal",
     true,
     "id=$1F",
     {{"id предмета: «$1F» читается как 31", "item id: '$1F' is read as 31"}}},
    {"x hexadecimal",
     true,
     "id=x10",
     {{"id предмета: «x10» читается как 16", "item id: 'x10' is read as 16"}}},
    {"X hexadecimal",
     true,
     "id=X10",
     {{"id предмета: «X10» читается как 16", "item id: 'X10' is read as 16"}}},
    {"0x hexadecimal",
     true,
     "id=0x10",
     {{"id предмета: «0x10» читается как 16", "item id: '0x10' is read as 16"}}},
    {"0X hexadecimal",
     true,
     "id=+0X7",
     {{"id предмета: «+0X7» читается как 7", "item id: '+0X7' is read as 7"}}},
    {"plain entry", false, "req=1,3", {}},
    {"spaces around the numbers", false, "req= 1 , 3 ", {}},
    {"a stay mark", false, "req=1,3,stay", {}},
    {"a letter before the id",
     false,
     "req=x1",
     {{"id предмета в req=: «x1» читается как 1", "item id in req=: 'x1' is read as 1"}}},
    {"a letter after the count",
     false,
     "req=1,2x",
     {{"количество в req=: «2x» читается как 2", "count in req=: '2x' is read as 2"}}},
    {"a negative count",
     false,
     "req=1,-5",
     {{"количество в req=: «-5» читается как 5", "count in req=: '-5' is read as 5"}}},
    {"a plus sign",
     false,
     "gen=+2",
     {{"id предмета в gen=: «+2» читается как 2", "item id in gen=: '+2' is read as 2"}}},
    {"a decimal point",
     false,
     "req=1,2.5",
     {{"количество в req=: «2.5» читается как 25", "count in req=: '2.5' is read as 25"}}},
    {"a space between digits",
     false,
     "req=1,2 0",
     {{"количество в req=: «2 0» читается как 20", "count in req=: '2 0' is read as 20"}}},
    {"a second comma",
     false,
     "gen=2,1,3",
     {{"количество в gen=: «1,3» читается как 13", "count in gen=: '1,3' is read as 13"}}},
    {"a stay mark inside the number",
     false,
     "req=2,1,stay0",
     {{"количество в req=: «1,stay0» читается как 10", "count in req=: '1,stay0' is read as 10"}}},
    {"leading zeros",
     false,
     "req=01,02",
     {{"id предмета в req=: «01» читается как 1", "item id in req=: '01' is read as 1"},
      {"количество в req=: «02» читается как 2", "count in req=: '02' is read as 2"}}},
    {"a zero count", false, "req=1,0", {{"количество в req= равно 0", "count in req= is 0"}}},
    {"a zero count kept",
     false,
     "req=1, 0,stay",
     {{"количество в req= равно 0", "count in req= is 0"}}},
    {"a bent zero",
     false,
     "gen=2,00",
     {{"количество в gen=: «00» читается как 0", "count in gen=: '00' is read as 0"}}},
    {"the product test reads the rewritten requirement",
     false,
     "req=gen= x2",
     {{"id предмета в req=: «gen= x2» читается как 2", "item id in req=: 'gen= x2' is read as 2"},
      {"id предмета в gen=: «x2» читается как 2", "item id in gen=: 'x2' is read as 2"}}},
    {"an empty position, bent",
     false,
     "req=x0",
     {{"id предмета в req=: «x0» читается как 0", "item id in req=: 'x0' is read as 0"}}},
};

// Each case appends one line to a fresh good mod and expects exactly its listed warnings at that
// line, and nothing else.
TEST(ModCheck, NamesEveryNumberReadOtherwiseThanWritten)
{
    for (const NumberCase &test : NumberCases) {
        SCOPED_TRACE(test.name + ": " + test.line);
        Files files = GoodMod();
        std::string place;
        if (test.itemLine) {
            files[0].second += test.line + "\r\nname=Seven\r\n";
            place = "sys/items.inf:7";
        } else {
            files[1].second += test.line + "\r\n";
            place = "sys/combinations.inf:5";
        }
        ModFolder mod;
        for (const auto &[path, bytes] : files)
            mod.Write(path, bytes);
        std::vector<Line> expected;
        for (const auto &[russian, english] : test.messages)
            expected.push_back(Warning(place, russian, english));
        const Report report = Check(mod.Root().string());
        EXPECT_EQ(report.lines, InLanguage(expected));
        // A number read otherwise than written is only a warning, yet it still makes the status 1.
        EXPECT_EQ(report.status, expected.empty() ? 0 : 1);
    }
}

// Paths as the user reaches them from where the command was given: the
// folder as given, then the path in the mod, as an editor opens it.
struct PathCase {
    // Shown by SCOPED_TRACE, naming the form of the path under test.
    std::string name;
    // Replaced by the test's root, whose path is known only once the ModFolder exists.
    std::string given; // "@" stands for the folder that holds the mod
    // Expected at the front of every place, both the reported one and the one named in the
    // message.
    std::string prefix;
};

// The prefix is the given folder exactly as written plus "/" unless it ends in one:
// "./mods/../mymod" stays unresolved, and "" gives none.
TEST(ModCheck, PathsAreRelativeToWhereTheCommandWasGiven)
{
    const PathCase cases[] = {
        {"no folder given", "", ""},
        {"a relative folder", "mymod", "mymod/"},
        {"a relative folder with a slash", "mymod/", "mymod/"},
        {"a deeper folder", "./mods/../mymod", "./mods/../mymod/"},
        {"an absolute folder", "@/mymod", "@/mymod/"},
    };
    for (const PathCase &test : cases) {
        SCOPED_TRACE(test.name);
        ModFolder mod;
        mod.Write("mymod/sys/items.inf", "id=1\nname=Stone\nid=1\n");
        const std::string root = mod.Root().string();
        // Only a leading '@' is replaced; every other text is kept as given.
        auto expand = [&](std::string text) {
            if (!text.empty() && text[0] == '@')
                text.replace(0, 1, root);
            return text;
        };
        const std::string prefix = expand(test.prefix);
        // The check always enters root + "/mymod"; only the name handed to it differs, so the
        // printed paths are the one thing that changes.
        const Report report = Check(root + "/mymod", expand(test.given));
        EXPECT_EQ(
            report.lines,
            InLanguage({Warning(prefix + "sys/items.inf:3",
                                "предмет id=1 уже определён в " + prefix + "sys/items.inf:1",
                                "item id=1 is already defined at " + prefix + "sys/items.inf:1")}));
    }
}

// A folder without a sys folder is no mod, and says so in one line.
struct FolderCase {
    // Shown by SCOPED_TRACE, naming the folder under test.
    std::string name;
    // Written relative to the folder that is checked; none for an empty folder.
    Files files;
    // The name handed to the check; "" gives "." in the report.
    std::string given;
    // Whether a sys folder makes it a mod: true expects an empty report and status 0.
    bool mod;
};

// A file named sys, or a folder given as "mod/sys" that is itself a sys folder, is no mod. An
// empty sys folder, holding only .keep, is one, and so is "SYS" in capitals. The error's place is
// the name alone, with no line number.
TEST(ModCheck, AFolderWithoutSysIsNoMod)
{
    const FolderCase cases[] = {
        {"an empty folder", {}, "", false},
        {"an empty folder given", {}, "somewhere", false},
        {"a folder of other files",
         {{"readme.txt", "id=1\n"}, {"items.inf", "id=1\n"}},
         "x",
         false},
        {"a mod's own sys folder", {{"items.inf", "id=1\nname=Stone\n"}}, "mod/sys", false},
        {"a file named sys", {{"sys", "id=1\n"}}, "f", false},
        {"an empty sys folder", {{"sys/.keep", ""}}, "", true},
        {"sys in capitals", {{"SYS/items.inf", "id=1\nname=Stone\n"}}, "", true},
    };
    for (const FolderCase &test : cases) {
        SCOPED_TRACE(test.name);
        ModFolder mod;
        for (const auto &[path, bytes] : test.files)
            mod.Write(path, bytes);
        const Report report = Check(mod.Root().string(), test.given);
        // The check reports the working directory by this name: "." when nothing was given.
        const std::string name = test.given.empty() ? "." : test.given;
        EXPECT_EQ(report.lines,
                  test.mod ? std::vector<std::string>{}
                           : InLanguage({Error(name, "в папке нет папки sys: это не папка мода",
                                               "holds no sys folder, so it is no mod folder")}));
        // The one error line is enough for status 1; a folder with sys and no problems gives 0.
        EXPECT_EQ(report.status, test.mod ? 0 : 1);
    }
}

TEST(ModCheck, SampleModReportsOnlyTheIconItLeavesOutOnPurpose)
{
    const Report report = Check(SAMPLE_MOD);
    EXPECT_EQ(report.lines, InLanguage({Warning("sys/items_tools.inf:21",
                                                "файл иконки не найден: gfx\\missing.bmp",
                                                "icon file not found: gfx\\missing.bmp")}));
    EXPECT_EQ(report.status, 1);
}

#ifndef _WIN32
// Only POSIX makes these: Windows folders hold no named pipes, sockets or
// devices, and its permissions are not these modes.

// What the scan meets in sys that it does not read as a file, and icons that
// are no files: each named for what it is. A link that cannot be followed is
// a file the readers cannot open, an error; the rest are passed over.
TEST(ModCheck, EntriesThatAreNoRegularFileAreNamedForWhatTheyAre)
{
    // The good mod plus entries that are not regular files. The expected lines show the order: the
    // sys entries and the icon file sorted by name, items files before combination files.
    ModFolder mod;
    for (const auto &[path, bytes] : GoodMod())
        mod.Write(path, bytes);
    // Items 5 and 6 point their icons at the pipe and at the link made just below.
    mod.Write("sys/items_icons.inf", "id=5\nname=Fifo\nicon=gfx\\fifo.bmp\n"
                                     "id=6\nname=Zero\nicon=gfx\\zero.bmp\n");
    mod.MakeFifo("gfx/fifo.bmp");
    // The icon is reported as a character device, what the link leads to, not as a link, so it is
    // followed.
    mod.MakeSymlink("gfx/zero.bmp", "/dev/zero");
    mod.MakeFifo("sys/items_fifo.inf");
    mod.MakeSocket("sys/items_socket.inf");
    mod.MakeSymlink("sys/items_zero.inf", "/dev/zero");
    // Its target is missing: an error carrying the system's ENOENT text, where the other entries
    // give warnings.
    mod.MakeSymlink("sys/items_nowhere.inf", "items_gone.inf");
    // A link to itself fails with ELOOP; it still counts as a combination file and is reported
    // after every items file.
    mod.MakeSymlink("sys/combinations_loop.inf", "combinations_loop.inf");
    // A folder with an items file's name gives no line at all: it is absent from the expected
    // report.
    mod.MakeFolder("sys/items_folder.inf");
    const Report report = Check(".");
    // The system's own wording for these errors, in the tests' locale, so the expected lines match
    // whatever the C library prints.
    const std::string noFile = std::strerror(ENOENT);
    const std::string loop = std::strerror(ELOOP);
    EXPECT_EQ(
        report.lines,
        InLanguage({
            Warning("sys/items_fifo.inf:0", "не обычный файл, а именованный канал: не читается",
                    "not a regular file but a named pipe: not read"),
            Warning("sys/items_icons.inf:3",
                    "иконка — не обычный файл, а именованный канал: gfx\\fifo.bmp",
                    "icon is not a regular file but a named pipe: gfx\\fifo.bmp"),
            Warning("sys/items_icons.inf:6",
                    "иконка — не обычный файл, а символьное устройство: gfx\\zero.bmp",
                    "icon is not a regular file but a character device: gfx\\zero.bmp"),
            Error("sys/items_nowhere.inf:0",
                  "ссылка на «items_gone.inf», по которой не перейти: " + noFile,
                  "a link to 'items_gone.inf' that cannot be followed: " + noFile),
            Warning("sys/items_socket.inf:0", "не обычный файл, а сокет: не читается",
                    "not a regular file but a socket: not read"),
            Warning("sys/items_zero.inf:0", "не обычный файл, а символьное устройство: не читается",
                    "not a regular file but a character device: not read"),
            Error("sys/combinations_loop.inf:0",
                  "ссылка на «combinations_loop.inf», по которой не перейти: " + loop,
                  "a link to 'combinations_loop.inf' that cannot be followed: " + loop),
        }));
    // The two link errors and the warnings give status 1.
    EXPECT_EQ(report.status, 1);
}

#endif

// Beyond the bounds a file is an error at the line where reading stopped,
// and the check goes on with the next file.
TEST(ModCheck, FilesBeyondTheBoundsAreErrorsAtTheirLine)
{
    // The good mod plus two files past the bounds and one after them, which shows the check goes
    // on.
    ModFolder mod;
    for (const auto &[path, bytes] : GoodMod())
        mod.Write(path, bytes);
    mod.Write("sys/items_a.inf", "id=3\nname=" + std::string(MaxLineLength, 'x') + "\nid=4\n");
    {
        // One byte past the bound, taking no room: a byte written at the
        // end, where a resize_file on Windows writes every zero before it.
        std::ofstream big("sys/items_b.inf", std::ios::binary);
        // Seeking to MaxDefinitionFileSize and writing one byte makes the file exactly one byte
        // larger than the bound.
        big.seekp(std::streamoff(MaxDefinitionFileSize));
        big.put('\0');
        // Checked before the stream closes at the end of the block, so a file that could not be
        // made stops the test instead of giving a wrong report.
        ASSERT_TRUE(big.good());
    }
    mod.Write("sys/items_c.inf", "id=1\nid=5\nname=Five\nicon=gfx\\none.bmp\n");
    // Check(".") checks the working directory, as do the relative file names above; the tests take
    // it to be the mod's root.
    const Report report = Check(".");
    EXPECT_EQ(
        report.lines,
        InLanguage({
            Error("sys/items_a.inf:2", "строка длиннее 1048576 байт: остаток файла не читается",
                  "line longer than 1048576 bytes: the rest of the file is not read"),
            Error("sys/items_b.inf:0", "больше 67108864 байт: не читается",
                  "larger than 67108864 bytes: not read"),
            Warning("sys/items_c.inf:1", "предмет id=1 уже определён в sys/items.inf:1",
                    "item id=1 is already defined at sys/items.inf:1"),
            Warning("sys/items_c.inf:4", "файл иконки не найден: gfx\\none.bmp",
                    "icon file not found: gfx\\none.bmp"),
        }));
    EXPECT_EQ(report.status, 1);
    // The check holds no file it refused: Windows deletes a file still
    // open only once it is closed.
    std::filesystem::remove("sys/items_b.inf");
    EXPECT_FALSE(std::filesystem::exists("sys/items_b.inf"));
}

#ifndef _WIN32
// Only permissions make these faults, and root reads everything: run as
// another user by the check.unprivileged test.
TEST(ModCheck, UnreadableFilesAreReportedAndTheCheckGoesOn)
{
    // Root reads files whatever their mode, so no fault would appear and the expected report would
    // be wrong.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    ModFolder mod;
    mod.Write("sys/items.inf", "id=1\nname=Locked\n");
    mod.Write("sys/items_b.inf", "id=2\nname=Open\nicon=gfx\\locked.bmp\n");
    mod.Write("sys/combinations.inf", "combi=start\nreq=2\ngen=3\n");
    mod.Write("gfx/locked.bmp", BitmapBytes(2, 2, 0xFF0000));
    // Mode 0 takes every permission away, so the items file and the icon both fail to open.
    ASSERT_EQ(chmod("sys/items.inf", 0), 0);
    ASSERT_EQ(chmod("gfx/locked.bmp", 0), 0);
    const std::string denied = std::strerror(EACCES);
    const Report report = Check(".");
    // The decoder's own message, with the icon's absolute path. current_path here is the directory
    // Check returned to, where the mod's files lie.
    const std::string cannotOpen =
        "Cannot open file \"" + (fs::current_path() / "gfx/locked.bmp").string() + "\". " + denied;
    // With items.inf unread, item 1 is undefined but nothing refers to it; item 2 still exists, so
    // only gen=3 warns.
    EXPECT_EQ(report.lines,
              InLanguage({
                  Error("sys/items.inf:0", "файл не читается: File access denied (" + denied + ")",
                        "cannot read the file: File access denied (" + denied + ")"),
                  Error("sys/items_b.inf:3", "иконка не загружается: " + cannotOpen,
                        "icon cannot be loaded: " + cannotOpen),
                  Warning("sys/combinations.inf:3", "gen=: нет предмета с id=3",
                          "gen=: no item with id=3"),
              }));
    // Errors and a warning at once still give status 1.
    EXPECT_EQ(report.status, 1);
}

// A sys folder that cannot be listed is no mod without definitions: an
// error, named once though both kinds of file are looked for in it.
TEST(ModCheck, UnreadableSysFolderIsAnError)
{
    // Skipped for root, which lists a folder even without read permission.
    if (geteuid() == 0)
        GTEST_SKIP() << "root lists every folder";
    ModFolder mod;
    mod.Write("sys/items.inf", "id=1\nname=Hidden\n");
    // Write and search permission without read: sys can be entered but not listed.
    ASSERT_EQ(chmod("sys", S_IWUSR | S_IXUSR), 0);
    const Report report = Check(".");
    // Owner permissions are given back straight after the run, before any expectation is checked.
    chmod("sys", S_IRWXU);
    const std::string denied = std::strerror(EACCES);
    // One line with place "sys:0", though the check looks in sys for both items and combination
    // files.
    EXPECT_EQ(report.lines,
              InLanguage({Error("sys:0", "не удаётся прочитать список файлов папки: " + denied,
                                "cannot list the folder: " + denied)}));
    EXPECT_EQ(report.status, 1);
}

// A folder that can be entered but not listed: the check reports it on standard error alone, with
// status 2, and prints no report lines.
TEST(ModCheck, UnreadableFolderCannotBeChecked)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root enters and lists every folder";
    // One that cannot be entered is the program's start's to report (the
    // command line's tests): this one can be entered but not listed.
    ModFolder mod;
    mod.MakeFolder("unlisted");
    // Search permission only, so entering it with current_path works but listing it fails with
    // EACCES.
    ASSERT_EQ(chmod("unlisted", S_IXUSR), 0);
    // Given as "unlisted" so the error names the folder the way the user wrote it.
    const Report report = Check("unlisted", "unlisted");
    EXPECT_EQ(report.status, 2);
    EXPECT_EQ(report.lines, std::vector<std::string>{});
    // One line starting "kettrow: " and ending in a line break; the English text has no colon
    // before the folder name, the Russian one does.
    EXPECT_EQ(report.errors, std::string("kettrow: ") +
                                 (Russian() ? "папка не читается: " : "cannot read the folder ") +
                                 "unlisted: " + std::strerror(EACCES) + "\n");
    // Owner permissions are given back once the expectations have run.
    chmod("unlisted", S_IRWXU);
}

#endif

} // namespace
