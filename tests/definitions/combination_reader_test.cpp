/*
 * Table-driven tests of the combination reader. Each case gives the files to read, the expected
 * dump of the combination table with currentIndex and, where reading stops, the error. The
 * expectations pin down the reader's rules. Spaces after the key are deleted, and only digits, one
 * comma and one "stay" survive. Combinations are counted from 1, with lines before the first
 * "combi=start" filling combination 0. Entry positions restart in each combination, a combination
 * runs on into the next file, and an error keeps what was read before it. Two state tests follow:
 * the count after reading items, and the bound of the table.
 */
#include "definitions.h"
#include "mod_folder.h"
#include "reader_case.h"

#include <gtest/gtest.h>

namespace {

// Worked values: "12,3,4" loses its second comma, so the entry is item 12 with count 34. "$1F,x2"
// becomes item 1 with count 2. "5,2,stay,stay" keeps one stay. "12,STAY" stores count 0 and then
// stops with the empty-value error, so "req=6" is never read. "req=gen=5,2" is stored as both a
// requirement and a product. "combi=start " with a trailing space starts nothing. After nine
// requirements, later ones are ignored without parsing, so "req=x" raises no error.
const ReaderCase combinationCases[] = {
    {"WorkedExample",
     {{"sys/combinations.inf", "combi=start\nid=axe\nreq=5,2\nreq=7,1,stay\ngen=12\n"}},
     "combination 1: id=\"axe\"\n  gen 1: item 12 x1\n  req 1: item 5 x2\n"
     "  req 2: item 7 x1 stay\ncurrentIndex 1\n"},
    {"SpacesDeletedAnywhereAfterTheKey",
     {{"sys/combinations.inf", "combi=start\nreq=1 2 , 3\nreq = 5\n req=6\ngen= 4 ,stay\n"}},
     "combination 1: id=\"\"\n  gen 1: item 4 x1 stay\n  req 1: item 12 x3\ncurrentIndex 1\n"},
    {"OnlyDigitsKept",
     {{"sys/combinations.inf", "combi=start\nreq=12,3,4\nreq=-5\nreq=12,stay,3\nreq=$1F,x2\n"}},
     "combination 1: id=\"\"\n  req 1: item 12 x34\n  req 2: item 5 x1\n"
     "  req 3: item 12 x3 stay\n  req 4: item 1 x2\ncurrentIndex 1\n"},
    {"StayRemovedOnceAndCaseSensitive",
     {{"sys/combinations.inf", "combi=start\nreq=5,2,stay,stay\nreq=12,STAY\nreq=6\n"}},
     "combination 1: id=\"\"\n  req 1: item 5 x2 stay\n  req 2: item 12 x0\ncurrentIndex 1\n",
     "'' is not a valid integer value"},
    {"MissingIdDigitsRaiseBeforeTheCount",
     {{"sys/combinations.inf", "combi=start\nreq=7\nreq=,3\n"}},
     "combination 1: id=\"\"\n  req 1: item 7 x1\ncurrentIndex 1\n",
     "'' is not a valid integer value"},
    {"TooManyDigitsNameThem",
     {{"sys/combinations.inf", "combi=start\ngen=99999999999\n"}},
     "combination 1: id=\"\"\ncurrentIndex 1\n",
     "'99999999999' is not a valid integer value"},
    {"RequirementRewrittenIntoAProduct",
     {{"sys/combinations.inf", "combi=start\nreq=gen=5,2\nreq=g en=6\n"}},
     "combination 1: id=\"\"\n  gen 1: item 5 x2\n  gen 2: item 6 x1\n"
     "  req 1: item 5 x2\n  req 2: item 6 x1\ncurrentIndex 1\n"},
    {"StartWithATrailingSpaceStartsNothing",
     {{"sys/combinations.inf",
       "combi=start\nid=first\nreq=1\ncombi=start \nreq=2\nid=second\n Combi=start\n"}},
     "combination 1: id=\"second\"\n  req 1: item 1 x1\n  req 2: item 2 x1\ncurrentIndex 1\n"},
    {"LinesBeforeTheFirstStartFillCombinationZero",
     {{"sys/combinations.inf", "id=zero\nreq=3\ngen=4,2\ncombi=start\nid=one\nreq=8\n"}},
     "combination 0: id=\"zero\"\n  gen 0: item 4 x2\n  req 0: item 3 x1\n"
     "combination 1: id=\"one\"\n  req 1: item 8 x1\ncurrentIndex 1\n"},
    {"IdTextsAsWrittenAndRepeated",
     {{"sys/combinations.inf",
       "combi=start\nid=Fire pit\nid= Camp fire \ncombi=start\nid=same\ncombi=start\nid=same\n"
       "combi=start\n"}},
     "combination 1: id=\" Camp fire \"\ncombination 2: id=\"same\"\n"
     "combination 3: id=\"same\"\ncombination 4: id=\"\"\ncurrentIndex 4\n"},
    {"PositionsStartAgainInEachCombination",
     {{"sys/combinations.inf", "combi=start\nreq=1\nreq=2\ngen=3\ncombi=start\nreq=4\ngen=5\n"}},
     "combination 1: id=\"\"\n  gen 1: item 3 x1\n  req 1: item 1 x1\n  req 2: item 2 x1\n"
     "combination 2: id=\"\"\n  gen 1: item 5 x1\n  req 1: item 4 x1\ncurrentIndex 2\n"},
    {"CombinationCarriesOverIntoTheNextFile",
     {{"sys/combinations.inf", "combi=start\nid=split\nreq=1\n"},
      {"sys/combinations_b.inf", "req=2\ngen=3\n"}},
     "combination 1: id=\"split\"\n  gen 1: item 3 x1\n  req 1: item 1 x1\n"
     "  req 2: item 2 x1\ncurrentIndex 1\n"},
    {"TenthEntryOfAKindIgnored",
     {{"sys/combinations.inf", "combi=start\nreq=1\nreq=2\nreq=3\nreq=4\nreq=5\nreq=6\nreq=7\n"
                               "req=8\nreq=9\nreq=10\nreq=11\nreq=x\ngen=20\n"}},
     "combination 1: id=\"\"\n  gen 1: item 20 x1\n  req 1: item 1 x1\n  req 2: item 2 x1\n"
     "  req 3: item 3 x1\n  req 4: item 4 x1\n  req 5: item 5 x1\n  req 6: item 6 x1\n"
     "  req 7: item 7 x1\n  req 8: item 8 x1\n  req 9: item 9 x1\ncurrentIndex 1\n"},
    {"ItemIdsBeyondTheTableStoredAsRead",
     {{"sys/combinations.inf", "combi=start\nreq=5000,2\ngen=2147483647\nreq=0,5\n"}},
     "combination 1: id=\"\"\n  gen 1: item 2147483647 x1\n  req 1: item 5000 x2\n"
     "  req 2: item 0 x5\ncurrentIndex 1\n"},
    {"ErrorKeepsTheCombinationsBefore",
     {{"sys/combinations.inf", "combi=start\nid=ok\nreq=1\ncombi=start\nid=bad\nreq=\ngen=1\n"}},
     "combination 1: id=\"ok\"\n  req 1: item 1 x1\ncombination 2: id=\"bad\"\ncurrentIndex 2\n",
     "'' is not a valid integer value"},
};

class CombinationReader : public ReaderTest {};

TEST_P(CombinationReader, FillsTheCombinationTable)
{
    ReadAndCompare();
}

INSTANTIATE_TEST_SUITE_P(Table, CombinationReader, testing::ValuesIn(combinationCases),
                         ReaderTest::Name);

// The items file sets no combination count: reading combinations from a folder with none leaves
// currentIndex at 0, not at anything the item reader left.
TEST(CombinationReaderState, CountStartsFromZeroAfterTheItems)
{
    ResetDefinitions();
    ModFolder mod;
    mod.Write("sys/items.inf", "id=700\nname=x\n");
    ReadItemFiles();
    ReadCombinationFiles();
    EXPECT_EQ(currentIndex, 0);
}

TEST(CombinationReaderState, CombinationsBeyondTheTableAreDropped)
{
    ResetDefinitions();
    ModFolder mod;
    std::string text;
    // Writes one combination more than the table holds, each with a distinct id and a requirement
    // equal to its number.
    for (int n = 1; n <= MaxCombinations + 1; ++n)
        text += "combi=start\nid=c" + std::to_string(n) + "\nreq=" + std::to_string(n) + "\n";
    mod.Write("sys/combinations.inf", text);
    ReadCombinationFiles();
    // The count stops at MaxCombinations. The last slot keeps the id and single requirement
    // written for it, and its empty req[2] shows the extra combination's requirement was not added
    // to it.
    EXPECT_EQ(currentIndex, MaxCombinations);
    EXPECT_EQ(combiTable[MaxCombinations].id, "c2000");
    EXPECT_EQ(combiTable[MaxCombinations].req[1].id, 2000);
    EXPECT_EQ(combiTable[MaxCombinations].req[2].id, 0);
}

} // namespace
