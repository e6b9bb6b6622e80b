/*
 * Checks definitionPlaces, the global record that the item and combination readers fill with the
 * file and line that chose each item row, each combination row and each entry position. Each case
 * resets the global tables with ResetDefinitions, writes its files through a ModFolder, runs a
 * reader, and turns the places into text, one line per place, to compare with its table. The reset
 * has to come before the reads, because the readers add to whatever the tables hold. Two further
 * tests hold the places against where CheckDefinitions reports an item defined again, and against
 * ResetDefinitions itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "definition_check.h"
#include "definition_places.h"
#include "definitions.h"
#include "mod_folder.h"

namespace {

std::string PlaceText(LinePlace place)
{
    // Places name their file by an index into definitionPlaces.files, and at() throws for an index
    // the list lacks, which fails the test instead of reading past the list.
    return definitionPlaces.files.at(place.file) + ":" + std::to_string(place.line);
}

// Every place the readers noted: "item 5 sys/items.inf:3" a line.
std::string DumpPlaces()
{
    std::string dump;
    // A line of 0 marks a row that no line chose, since lines count from 1; such rows are left
    // out, so the dump stays short even though the item table is full-sized.
    for (size_t id = 0; id < definitionPlaces.items.size(); ++id)
        if (definitionPlaces.items[id].line != 0)
            dump +=
                "item " + std::to_string(id) + " " + PlaceText(definitionPlaces.items[id]) + "\n";
    for (size_t n = 0; n < definitionPlaces.combinations.size(); ++n)
        if (definitionPlaces.combinations[n].line != 0)
            dump += "combination " + std::to_string(n) + " " +
                    PlaceText(definitionPlaces.combinations[n]) + "\n";
    return dump;
}

// error is what ReadBoth should return; when it is left empty, reading is expected to get through
// every file.
struct PlaceCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> files; // path, bytes
    std::string places;
    std::string error = {};
};

void PrintTo(const PlaceCase &placeCase, std::ostream *out)
{
    *out << placeCase.name;
}

const PlaceCase placeCases[] = {
    {"IdsInSeveralFiles",
     {{"sys/items.inf", "id=1\nname=One\n\nid=2\nname=Two\n"},
      {"sys/items_b.inf", "\r\nid=3\r\nname=Three\r\n"}},
     "item 1 sys/items.inf:1\nitem 2 sys/items.inf:4\nitem 3 sys/items_b.inf:2\n"},
    {"AnIdDefinedTwiceIsAtItsLaterLine",
     {{"sys/items.inf", "id=4\nname=Old\nid=9\nname=Nine\nid=4\nname=New\n"},
      {"sys/items_b.inf", "id=9\ninfo=more\n"}},
     "item 4 sys/items.inf:5\nitem 9 sys/items_b.inf:1\n"},
    {"LinesBeforeTheFirstIdHaveNoPlace",
     {{"sys/items.inf", "name=Orphan\ninfo=x\nid=1\nname=One\n"}},
     "item 1 sys/items.inf:3\n"},
    {"AnIdOutsideTheTableHasNone",
     {{"sys/items.inf", "id=3000\nname=Big\nid=-1\nid=2000\nid=$A\n"}},
     "item 10 sys/items.inf:5\nitem 2000 sys/items.inf:4\n"},
    {"FilesWithoutIdsAreLeftOut",
     {{"sys/items.inf", "name=x\n"},
      {"sys/items_b.inf", "id=1\n"},
      {"sys/combinations.inf", "id=no combination yet\ncombi=start\nid=a\n\ncombi=start\n"},
      {"sys/combinations_b.inf", "combi=start\n"}},
     "item 1 sys/items_b.inf:1\ncombination 1 sys/combinations.inf:2\n"
     "combination 2 sys/combinations.inf:5\ncombination 3 sys/combinations_b.inf:1\n"},
    {"AStartMustBeTheWholeLine",
     {{"sys/combinations.inf", "combi=start \nCOMBI=start\ncombi=start\n"}},
     "combination 1 sys/combinations.inf:3\n"},
    {"PlacesBeforeAnErrorStay",
     {{"sys/items.inf", "id=1\nname=One\nid=x\nid=2\n"}},
     "item 1 sys/items.inf:1\n",
     "'x' is not a valid integer value"},
    {"ACombinationErrorKeepsItsStart",
     {{"sys/combinations.inf", "combi=start\nreq=5\ncombi=start\nreq=x\ncombi=start\n"}},
     "combination 1 sys/combinations.inf:1\ncombination 2 sys/combinations.inf:3\n",
     "'' is not a valid integer value"},
};

class DefinitionPlacesTest : public testing::TestWithParam<PlaceCase> {
protected:
    // Resetting before each case keeps one case's places out of the next.
    void SetUp() override { ResetDefinitions(); }
};

TEST_P(DefinitionPlacesTest, AreThoseOfTheLinesThatChoseEachRow)
{
    ModFolder mod;
    for (const auto &[path, bytes] : GetParam().files)
        mod.Write(path, bytes);
    // ReadBoth returns its error message, which is empty when reading finished.
    EXPECT_EQ(ReadBoth(), GetParam().error);
    EXPECT_EQ(DumpPlaces(), GetParam().places);
}

INSTANTIATE_TEST_SUITE_P(Table, DefinitionPlacesTest, testing::ValuesIn(placeCases),
                         [](const testing::TestParamInfo<PlaceCase> &info) {
                             return std::string(info.param.name);
                         });

// A combination beyond the table's last row has no row to name a place for.
TEST(DefinitionPlaces, StopAtTheTablesLastCombination)
{
    ResetDefinitions();
    ModFolder mod;
    std::string starts;
    // Writes MaxCombinations + 1 start lines, so combination n starts at line n. The last start
    // falls beyond the table, and the list still ends at row MaxCombinations.
    for (int n = 0; n <= MaxCombinations; ++n)
        starts += "combi=start\n";
    mod.Write("sys/combinations.inf", starts);
    ReadCombinationFiles();
    EXPECT_EQ(PlaceText(definitionPlaces.combinations[MaxCombinations]),
              "sys/combinations.inf:" + std::to_string(MaxCombinations));
    EXPECT_EQ(definitionPlaces.combinations.size(), size_t(MaxCombinations + 1));
}

// The row's place is where the check says the row is defined again.
TEST(DefinitionPlaces, AgreeWithTheCheckOnARowDefinedAgain)
{
    ResetDefinitions();
    ModFolder mod;
    mod.Write("sys/items.inf", "id=4\nname=Old\nid=5\nname=Five\n");
    mod.Write("sys/items_b.inf", "\nid=4\nname=New\n");
    ReadItemFiles();
    const CheckResult check = CheckDefinitions();
    ASSERT_EQ(check.problems.size(), 1u);
    ASSERT_EQ(check.problems[0].kind, ProblemKind::ItemDefinedAgain);
    const LinePlace again = check.problems[0].place;
    // The two sides keep separate file lists, so they are compared as "file:line" text rather than
    // by index.
    EXPECT_EQ(PlaceText(definitionPlaces.items[4]),
              check.files[again.file] + ":" + std::to_string(again.line));
}

// Every entry's place: "1 req 2 sys/combinations.inf:4" a line, by
// combination, requirements before products, by position.
std::string DumpEntryPlaces()
{
    std::string dump;
    // p starts at 0 because an entry before the first start is kept at position 0 of combination
    // 0, as a case below shows.
    for (size_t n = 0; n < definitionPlaces.entries.size(); ++n)
        for (const auto &[kind, places] :
             {std::pair{"req", definitionPlaces.entries[n].requirements},
              std::pair{"gen", definitionPlaces.entries[n].products}})
            for (int p = 0; p < EntryPositions; ++p)
                if (places[p].line != 0)
                    dump += std::to_string(n) + " " + kind + " " + std::to_string(p) + " " +
                            PlaceText(places[p]) + "\n";
    return dump;
}

// Holds no error: ReadBoth's message is ignored, so a case where reading stops still compares the
// places stored before it.
struct EntryPlaceCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> files; // path, bytes
    std::string places;
};

void PrintTo(const EntryPlaceCase &placeCase, std::ostream *out)
{
    *out << placeCase.name;
}

// Real files hold much more around the entries, which moves no position.
const EntryPlaceCase entryPlaceCases[] = {
    {"EachEntryAtItsLine",
     {{"sys/combinations.inf", "combi=start\r\nid=axe\r\nreq=1,2\r\nreq=3,1,stay\r\n"
                               "genname=Axe\r\ngen=7\r\nscript=start\r\n\tmsg \"req=5\";\r\n"
                               "script=end\r\ncombi=end\r\ncombi=start\r\ngen=8\r\n"}},
     "1 req 1 sys/combinations.inf:3\n1 req 2 sys/combinations.inf:4\n"
     "1 gen 1 sys/combinations.inf:6\n2 gen 1 sys/combinations.inf:12\n"},
    {"OneLineBothKinds", // the requirement's rest is read as a product
     {{"sys/combinations.inf", "combi=start\nreq=gen=5\n"}},
     "1 req 1 sys/combinations.inf:2\n1 gen 1 sys/combinations.inf:2\n"},
    {"ACombinationGoesOnInTheNextFile",
     {{"sys/combinations.inf", "combi=start\nreq=1\n"}, {"sys/combinations_b.inf", "\nreq=2\n"}},
     "1 req 1 sys/combinations.inf:2\n1 req 2 sys/combinations_b.inf:2\n"},
    {"BeforeTheFirstStartIsCombinationZero",
     {{"sys/combinations.inf", "gen=4\ncombi=start\n"}},
     "0 gen 0 sys/combinations.inf:1\n"},
    {"ATenthEntryHasNoPosition",
     {{"sys/combinations.inf", "combi=start\nreq=1\nreq=2\nreq=3\nreq=4\nreq=5\nreq=6\n"
                               "req=7\nreq=8\nreq=9\nreq=10\n"}},
     "1 req 1 sys/combinations.inf:2\n1 req 2 sys/combinations.inf:3\n"
     "1 req 3 sys/combinations.inf:4\n1 req 4 sys/combinations.inf:5\n"
     "1 req 5 sys/combinations.inf:6\n1 req 6 sys/combinations.inf:7\n"
     "1 req 7 sys/combinations.inf:8\n1 req 8 sys/combinations.inf:9\n"
     "1 req 9 sys/combinations.inf:10\n"},
    {"AnEntryThatCannotBeReadHasNone",
     {{"sys/combinations.inf", "combi=start\nreq=1\nreq=x\n"}},
     "1 req 1 sys/combinations.inf:2\n"},
};

class EntryPlacesTest : public testing::TestWithParam<EntryPlaceCase> {
protected:
    // A fresh reset for each case, as the readers add to the global tables.
    void SetUp() override { ResetDefinitions(); }
};

TEST_P(EntryPlacesTest, AreTheLinesThatStoredEachEntry)
{
    ModFolder mod;
    for (const auto &[path, bytes] : GetParam().files)
        mod.Write(path, bytes);
    ReadBoth();
    EXPECT_EQ(DumpEntryPlaces(), GetParam().places);
}

INSTANTIATE_TEST_SUITE_P(Table, EntryPlacesTest, testing::ValuesIn(entryPlaceCases),
                         [](const testing::TestParamInfo<EntryPlaceCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(DefinitionPlaces, AreClearedByResetDefinitions)
{
    ResetDefinitions();
    ModFolder mod;
    mod.Write("sys/items.inf", "id=7\nname=Seven\n");
    mod.Write("sys/combinations.inf", "combi=start\nreq=7\n");
    ReadBoth();
    ASSERT_FALSE(DumpPlaces().empty());
    ResetDefinitions();
    EXPECT_TRUE(definitionPlaces.files.empty());
    EXPECT_EQ(DumpPlaces(), "");
    EXPECT_TRUE(definitionPlaces.entries.empty());
    EXPECT_EQ(definitionPlaces.items.size(), size_t(MaxItemId + 1));
}

} // namespace
