// Lines meant for a reader that no reader takes, told from the many lines
// of the game's files that are right and that no reader takes either.
#include "combination_lines.h"
#include "item_lines.h"
#include "key_slips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds one line to hand to a KeySlipFinder and what the finder should find. meant is the reader's
// key, or the whole start line for combinations, and written is compared with the text under the
// found span.
struct SlipCase {
    const char *name;
    DefinitionKind kind;
    std::string line;
    KeySlip slip;
    std::string meant;
    std::string written; // the text the span covers
    size_t number = 2;   // the line's number in its file
};

void PrintTo(const SlipCase &row, std::ostream *out)
{
    *out << row.name;
}

// Short names keep each row of the table on one line.
constexpr auto Items = DefinitionKind::Items;
constexpr auto Combinations = DefinitionKind::Combinations;

const SlipCase slipCases[] = {
    // What the readers take.
    {"ItemId", Items, "id=7", KeySlip::None, "", ""},
    {"Name", Items, "name=Stone", KeySlip::None, "", ""},
    {"EditorEmpty", Items, "editor=", KeySlip::None, "", ""},
    {"CombinationStart", Combinations, "combi=start", KeySlip::None, "", ""},
    {"Requirement", Combinations, "req=1,2,stay", KeySlip::None, "", ""},
    // Letter case.
    {"IdInCapitals", Items, "ID=7", KeySlip::LetterCase, "id=", "ID="},
    {"NameCapitalised", Items, "Name=Stone", KeySlip::LetterCase, "name=", "Name="},
    {"RequirementInCapitals", Combinations, "REQ=1", KeySlip::LetterCase, "req=", "REQ="},
    {"CombinationStartCapitalised", Combinations, "Combi=Start", KeySlip::LetterCase, "combi=start",
     "Combi=Start"},
    // Spaces and tabs.
    {"SpaceBeforeEquals", Items, "id =7", KeySlip::Spaces, "id=", "id ="},
    {"SpaceBeforeKey", Items, " name=Stone", KeySlip::Spaces, "name=", " name="},
    {"TabBeforeKey", Combinations, "\tgen=3", KeySlip::Spaces, "gen=", "\tgen="},
    {"SpacesAndCapitals", Items, "ICON = gfx\\a.bmp", KeySlip::Spaces, "icon=", "ICON ="},
    {"CombinationStartWithSpaceAfter", Combinations, "combi=start ", KeySlip::Spaces, "combi=start",
     "combi=start "},
    {"CombinationStartWithSpacesAround", Combinations, "combi = start", KeySlip::Spaces,
     "combi=start", "combi = start"},
    // A byte-order mark, in the first line only.
    {"MarkBeforeId", Items, "\xEF\xBB\xBFid=7", KeySlip::ByteOrderMark, "id=", "\xEF\xBB\xBF", 1},
    {"MarkBeforeCombinationStart", Combinations,
     "\xEF\xBB\xBF"
     "combi=start",
     KeySlip::ByteOrderMark, "combi=start", "\xEF\xBB\xBF", 1},
    {"MarkBeforeCapitals", Items, "\xEF\xBB\xBFName=x", KeySlip::LetterCase,
     "name=", "\xEF\xBB\xBFName=", 1},
    {"MarkBeforeAComment", Items, "\xEF\xBB\xBF### Tools", KeySlip::None, "", "", 1},
    {"MarkLaterIsText", Items, "\xEF\xBB\xBFid=7", KeySlip::None, "", ""},
    // Misspelled.
    {"SwappedLetters", Items, "nmae=Stone", KeySlip::Misspelled, "name=", "nmae="},
    {"LetterLeftOut", Items, "icn=gfx\\a.bmp", KeySlip::Misspelled, "icon=", "icn="},
    {"LetterAdded", Items, "inffo=Sharp", KeySlip::Misspelled, "info=", "inffo="},
    {"LetterChanged", Combinations, "reg=1", KeySlip::Misspelled, "req=", "reg="},
    {"TwoSlipsInALongKey", Items, "edtr=0", KeySlip::Misspelled, "editor=", "edtr="},
    {"MisspelledAndCapitals", Items, "NMAE=Stone", KeySlip::Misspelled, "name=", "NMAE="},
    {"MisspelledCombinationStart", Combinations, "combi=strat", KeySlip::Misspelled, "combi=start",
     "combi=strat"},
    {"MisspelledCombinationKey", Combinations, "combo=start", KeySlip::Misspelled, "combi=start",
     "combo=start"},
    // Too far, or nearer another key of the game.
    {"TwoSlipsInAShortKey", Items, "nmea=Stone", KeySlip::None, "", ""},
    {"AnItemKeyInACombinationFile", Combinations, "name=Stone", KeySlip::None, "", ""},
    {"ACombinationKeyInAnItemFile", Items, "gen=1", KeySlip::None, "", ""},
    // One slip from "name=", and one from the game's "mat=" or "rate=".
    {"AsNearTheGamesMat", Items, "nat=wood", KeySlip::None, "", ""},
    {"AsNearTheGamesRate", Items, "rame=1", KeySlip::None, "", ""},
    {"NearerTheGamesWeight", Items, "weigt=40", KeySlip::None, "", ""},
    {"CombinationEnd", Combinations, "combi=end", KeySlip::None, "", ""},
    {"CombinationEndCapitalised", Combinations, "Combi=End", KeySlip::None, "", ""},
    {"ProductName", Combinations, "genname=Axe", KeySlip::None, "", ""},
    // Not keys at all.
    {"Comment", Items, "### id =7 was the stone", KeySlip::None, "", ""},
    {"ScriptCode", Items, "$id = 7;", KeySlip::None, "", ""},
    {"NoEquals", Items, "name Stone", KeySlip::None, "", ""},
    {"EmptyKey", Items, "=7", KeySlip::None, "", ""},
    {"Utf16", Items, std::string("i\0d\0=\0", 6), KeySlip::None, "", ""},
};

class KeySlips : public testing::TestWithParam<SlipCase> {};

// The slip, what was meant, and where it was written; and the line mended
// as meant (the written text replaced by it) is one its reader takes.
TEST_P(KeySlips, FindsWhatTheLineWasMeantToBe)
{
    const SlipCase &c = GetParam();
    // The finder keeps state from line to line, such as an open script block, so each case needs a
    // new one.
    KeySlipFinder finder(c.kind);
    if (c.number == 2)
        finder.Line("### first line", 1);
    const KeySlipFound found = finder.Line(c.line, c.number);
    EXPECT_EQ(found.slip, c.slip);
    if (c.slip == KeySlip::None)
        return;
    EXPECT_EQ(found.meant, c.meant);
    // The found span gives the start and length, in bytes, of the written text within the line.
    const std::string written = c.line.substr(found.written.start, found.written.length);
    EXPECT_EQ(written, c.written);

    // Mending puts what was meant in place of what was written. A lone mark is simply removed,
    // since the key after it is already right.
    std::string mended = c.line;
    mended.replace(found.written.start, found.written.length,
                   c.slip == KeySlip::ByteOrderMark ? "" : c.meant);
    // An item line counts as taken when ParseItemLine finds a key. A combination line counts when
    // it is the whole start line or begins with the meant key, so "combi = start" mends to
    // "combi=start" and "reg=1" to "req=1".
    const bool taken = c.kind == Items
                           ? ParseItemLine(mended).key != ItemKey::None
                           : mended == CombinationStartLine || mended.starts_with(c.meant);
    EXPECT_TRUE(taken) << mended;
}

INSTANTIATE_TEST_SUITE_P(Table, KeySlips, testing::ValuesIn(slipCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A script block's lines are the game's, whatever they hold; "script=end"
// closes it, and so does the end of its file.
TEST(KeySlips, NothingInAScriptBlockIsASlip)
{
    // "Script=End" closes the block whatever its case, so the next "Name=" is a slip again. The
    // second block is never closed and hides "nmae=".
    const std::vector<std::pair<std::string, KeySlip>> lines = {
        {"id=41", KeySlip::None},
        {"script=start", KeySlip::None},
        {"\tName=in a script", KeySlip::None},
        {"id =7", KeySlip::None},
        {"Script=End", KeySlip::None},
        {"Name=after it", KeySlip::LetterCase},
        {"script=start", KeySlip::None},
        {"nmae=unclosed", KeySlip::None},
    };
    KeySlipFinder finder(Items);
    size_t number = 0;
    for (const auto &[line, slip] : lines)
        EXPECT_EQ(finder.Line(line, ++number).slip, slip) << line;
    // A line numbered 1 starts a new file, so the unclosed block no longer hides this capitalised
    // key.
    EXPECT_EQ(finder.Line("Name=next file", 1).slip, KeySlip::LetterCase);
}

// Files in the shape of the game's own (see the invented examples of
// REAL-MODS.md, whose keys these are): every key the game has, with values
// as it writes them, comments, script blocks, CR LF line ends. Not one line
// is a slip.
TEST(KeySlips, TheGamesOwnKindOfFileHasNone)
{
    // The last item line has no CR LF, and the lines of the script block look like keys ("Name=1;
    // ID=2; nmae = 3;").
    const std::string items = "### Tools\r\n"
                              "### The needle (id=41) is also made in combinations.inf\r\n"
                              "id=41\r\n"
                              "name=Bone Needle\r\n"
                              "group=tool\r\n"
                              "icon=gfx\\needle.bmp\r\n"
                              "model=gfx\\needle.b3d\r\n"
                              "scale=0.4\r\n"
                              "color=255,255,255\r\n"
                              "alpha=1\r\n"
                              "shine=0.2\r\n"
                              "blend=1\r\n"
                              "fx=16\r\n"
                              "mat=wood\r\n"
                              "weight=40\r\n"
                              "info=A needle carved from bone. Good for mending nets.\r\n"
                              "behaviour=blade\r\n"
                              "damage=2\r\n"
                              "healthchange=-5\r\n"
                              "rate=20\r\n"
                              "drag=1.5\r\n"
                              "speed=30\r\n"
                              "health=100\r\n"
                              "range=40\r\n"
                              "weaponstate=2\r\n"
                              "editor=0\r\n"
                              "script=start\r\n"
                              "\ton:use {\r\n"
                              "\t\tif (playergotitem(41)>0){\r\n"
                              "\t\t\t$tmp=count_inrange(\"item\",41,50);\r\n"
                              "\t\t\tmsg \"You mend the net.\",4;\r\n"
                              "\t\t}\r\n"
                              "\t\t// id=41 is the needle; ID and Name as the script wants\r\n"
                              "\t\tName=1; ID=2; nmae = 3;\r\n"
                              "\t}\r\n"
                              "script=end\r\n"
                              "\r\n"
                              "id=42\r\n"
                              "name=Net\r\n"
                              "icon=gfx\\net.bmp";
    const std::string combinations = "### Needles\r\n"
                                     "combi=start\r\n"
                                     "id=needle\r\n"
                                     "req=12,1\r\n"
                                     "req=17,2,stay\r\n"
                                     "gen=41,1\r\n"
                                     "genname=Bone Needle\r\n"
                                     "script=start\r\n"
                                     "\tmsg \"A needle!\",4;\r\n"
                                     "\tcombi=Start; req = 1;\r\n"
                                     "script=end\r\n"
                                     "combi=end\r\n";
    for (const auto &[kind, bytes] :
         {std::pair{Items, items}, std::pair{Combinations, combinations}}) {
        KeySlipFinder finder(kind);
        size_t number = 0;
        // Splits on CR LF. With "<=" and start = end + 2, the last line is still fed even though
        // it has no CR LF: find gives npos, end becomes the size, and start then passes it, so the
        // loop stops.
        size_t start = 0;
        while (start <= bytes.size()) {
            size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos)
                end = bytes.size();
            const std::string line = bytes.substr(start, end - start);
            EXPECT_EQ(finder.Line(line, ++number).slip, KeySlip::None) << line;
            start = end + 2;
        }
    }
}

// Every key the game reads, in either kind of file, is no slip, whatever its
// letter case: only the readers' own keys are held to theirs.
TEST(KeySlips, NoKeyOfTheGameIsASlip)
{
    // The readers' own keys are skipped, because in capitals they are slips, as "ID=7" is.
    const std::vector<std::string> readers = {"id", "name", "icon", "info", "editor", "req", "gen"};
    for (const DefinitionKind kind : {Items, Combinations})
        for (std::string_view key : GameKeys()) {
            if (std::find(readers.begin(), readers.end(), key) != readers.end())
                continue;
            // A new finder per key keeps one key's lines from leaving state behind for the next.
            KeySlipFinder finder(kind);
            EXPECT_EQ(finder.Line(std::string(key) + "=1", 1).slip, KeySlip::None) << key;
            std::string upper(key);
            for (char &c : upper)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(finder.Line(upper + "=1", 2).slip, KeySlip::None) << upper;
        }
}

TEST(KeyDistance, CountsEditsAndSwapsOfNeighbours)
{
    // Each row is (a, b, distance). A swap of neighbours costs 1 ("nmae"), as does each letter
    // added, left out or changed ("edtr" needs two added).
    const std::tuple<const char *, const char *, size_t> cases[] = {
        {"name", "name", 0}, {"nmae", "name", 1},   {"nam", "name", 1},        {"names", "name", 1},
        {"nome", "name", 1}, {"mat", "name", 3},    {"rate", "name", 2},       {"fx", "id", 2},
        {"", "id", 2},       {"edtr", "editor", 2}, {"healthchange", "id", 3},
    };
    for (const auto &[a, b, distance] : cases)
        EXPECT_EQ(KeyDistance(a, b, 2), std::min<size_t>(distance, 3)) << a << " " << b;
}

} // namespace
