/*
 * Reads each case's mod folder twice and expects both routes to agree: first ReadBoth, then
 * CheckDefinitions on the tables it left; then, after a reset, ReadAndCheckDefinitionFiles with a
 * DefinitionCheck fed while reading. Both routes must give the same error, the same tables,
 * currentIndex and noted places, and the same problems and icons. ReadersResult and CheckText turn
 * global state and check results into text, so any mismatch shows as a string diff.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "checked_reading.h"
#include "definition_check.h"
#include "definition_places.h"
#include "definitions.h"
#include "mod_folder.h"

namespace {

// What the readers left: the tables, currentIndex and every place noted.
std::string ReadersResult()
{
    std::string text = DumpTables() + "currentIndex " + std::to_string(currentIndex) + "\n";
    // Entries whose line is 0 are left out. The file index goes through at(), so a noted file
    // index outside the file list throws and fails the test.
    for (size_t id = 0; id < definitionPlaces.items.size(); ++id)
        if (definitionPlaces.items[id].line != 0)
            text += "item " + std::to_string(id) + " at " +
                    definitionPlaces.files.at(definitionPlaces.items[id].file) + ":" +
                    std::to_string(definitionPlaces.items[id].line) + "\n";
    for (size_t n = 0; n < definitionPlaces.combinations.size(); ++n)
        if (definitionPlaces.combinations[n].line != 0)
            text += "combination " + std::to_string(n) + " at " +
                    definitionPlaces.files.at(definitionPlaces.combinations[n].file) + ":" +
                    std::to_string(definitionPlaces.combinations[n].line) + "\n";
    return text;
}

// What the check found: each problem's place and kind, and the icons.
std::string CheckText(const CheckResult &result)
{
    std::string text;
    // The kind is printed as its integer value, so the comparison needs no names for the kinds.
    for (const Problem &problem : result.problems)
        text += result.files.at(problem.place.file) + ":" + std::to_string(problem.place.line) +
                " kind " + std::to_string(int(problem.kind)) + "\n";
    for (const IconUse &icon : result.icons)
        text += "icon of " + std::to_string(icon.item) + " " + icon.icon + "\n";
    return text;
}

struct ReadingCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> files; // path, bytes
    // Compared both with ReadBoth's result and with the optional from ReadAndCheckDefinitionFiles,
    // which is mapped to "" when empty.
    std::string error;                                      // "" for none
};

// Lets gtest print a failing case by its name rather than by its file bytes.
void PrintTo(const ReadingCase &readingCase, std::ostream *out)
{
    *out << readingCase.name;
}

// Uses CRLF line endings, and a script block whose quoted text holds '=', so the readers must cope
// with both.
const std::string Items = "### Tools\r\nid=41\r\nname=Bone Needle\r\ngroup=tool\r\n"
                          "icon=gfx\\needle.bmp\r\nweight=40\r\ninfo=A needle.\r\nscript=start\r\n"
                          "\ton:use {\r\n\t\tmsg \"x=1\",4;\r\n\t}\r\nscript=end\r\n"
                          "id=12\r\nname=Stone\r\neditor=0\r\n";
const std::string Combinations = "combi=start\r\nid=needle\r\nreq=12,1\r\nreq=17,2,stay\r\n"
                                 "gen=41,1\r\ngenname=Bone Needle\r\nscript=start\r\n"
                                 "\tmsg \"A needle!\",4;\r\nscript=end\r\ncombi=end";

// In the error cases, the files and entries after the bad value ("id=x" in an item file, "req=x"
// in a combination file, which keeps no digits and so gives '') test that the readers stop there
// while the check goes on past it. A folder with no .inf files reads without error.
const ReadingCase readingCases[] = {
    {"ACleanMod", {{"sys/items.inf", Items}, {"sys/combinations.inf", Combinations}}, ""},
    {"AnItemIdThatIsNoNumber",
     {{"sys/items.inf", Items + "id=x\r\nname=Never read\r\n"},
      {"sys/items_z.inf", "id=7\r\nname=After\r\n"},
      {"sys/combinations.inf", Combinations + "\r\ncombi=start\r\nreq=oops\r\n"}},
     "'x' is not a valid integer value"},
    {"ACombinationEntryThatIsNoNumber",
     {{"sys/items.inf", Items},
      {"sys/combinations.inf", Combinations + "\r\ncombi=start\r\nid=bad\r\nreq=x\r\n"},
      {"sys/combinations_z.inf", "combi=start\r\nid=later\r\ngen=0,5\r\n"}},
     "'' is not a valid integer value"},
    {"NoDefinitionFiles", {{"sys/readme.txt", "notes"}}, ""},
};

class CheckedReadingTest : public testing::TestWithParam<ReadingCase> {
protected:
    // The tables and currentIndex are global, so each case starts from cleared definitions.
    void SetUp() override { ResetDefinitions(); }
};

// One reading serves both: the tables as the readers alone leave them,
// stopped at the same error, and the check as it finds by itself, past it.
TEST_P(CheckedReadingTest, GivesWhatTheReadersAndTheCheckGiveApart)
{
    ModFolder mod;
    for (const auto &[path, bytes] : GetParam().files)
        mod.Write(path, bytes);
    EXPECT_EQ(ReadBoth(), GetParam().error);
    const std::string readers = ReadersResult();
    // Taken before the reset below, since CheckDefinitions looks at the tables that the reset
    // clears.
    const std::string alone = CheckText(CheckDefinitions());

    ResetDefinitions();
    DefinitionCheck check;
    EXPECT_EQ(ReadAndCheckDefinitionFiles(check).value_or(""), GetParam().error);
    EXPECT_EQ(ReadersResult(), readers);
    EXPECT_EQ(CheckText(check.Finish()), alone);
}

// Each case's name becomes the test's suffix, so the names must be unique and usable as test
// names.
INSTANTIATE_TEST_SUITE_P(Table, CheckedReadingTest, testing::ValuesIn(readingCases),
                         [](const testing::TestParamInfo<ReadingCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
