// What the check's walk tells an editor: every line it takes, with the
// columns of its value, and the columns of each problem's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definition_check.h"
#include "definition_index.h"
#include "line_rules.h"

namespace {

// Turns a span into "[start,length]" with columns counted from 0, so the value of "id=41" reads
// "[3,2]": three bytes of key, then two digits.
std::string SpanText(Span span)
{
    return "[" + std::to_string(span.start) + "," + std::to_string(span.length) + "]";
}

// Gives each kind of fact the short word the expected dumps use; "?" is reached only by a value
// that no case names.
const char *KindName(FactKind kind)
{
    switch (kind) {
    case FactKind::ItemId:
        return "id";
    case FactKind::ItemName:
        return "name";
    case FactKind::ItemIcon:
        return "icon";
    case FactKind::ItemInfo:
        return "info";
    case FactKind::ItemEditor:
        return "editor";
    case FactKind::CombinationStart:
        return "start";
    case FactKind::CombinationId:
        return "combination-id";
    case FactKind::Entry:
        return "entry";
    }
    return "?";
}

// Keeps the check's result together with the index it filled, because a fact's place names its
// file by a number that only the result's files list turns into a name.
struct Checked {
    CheckResult result;
    DefinitionIndex index;
};

// Feeds an item file's text, then a combination file's text, through one check, naming the files
// "i" and "c" so that dump lines read "i:2" or "c:3". IndexInto comes first so every line's facts
// reach checked.index, StartCombinations falls between the two files, and Finish comes last.
Checked Check(const std::string &items, const std::string &combinations)
{
    Checked checked;
    DefinitionCheck check;
    check.IndexInto(checked.index);
    size_t number = 0;
    ForEachLine(items, [&](std::string_view line) { check.ItemLine("i", ++number, line); });
    check.StartCombinations();
    // Combination lines count from 1 again, as in a file of their own.
    number = 0;
    ForEachLine(combinations,
                [&](std::string_view line) { check.CombinationLine("c", ++number, line); });
    checked.result = check.Finish();
    return checked;
}

// A line per fact, then a line per problem with the columns of its text.
std::string Dump(const Checked &checked)
{
    std::string dump;
    for (const Fact &fact : checked.index.facts) {
        dump += checked.result.files[fact.place.file] + ":" + std::to_string(fact.place.line) +
                " " + KindName(fact.kind) + " " + SpanText(fact.value);
        // Start and id facts of a combination carry its number, and every other fact, entries
        // included, carries an item; that item is -1 on an id line that chose no row and on the
        // lines after it.
        if (fact.kind == FactKind::CombinationStart || fact.kind == FactKind::CombinationId)
            dump += " combination=" + std::to_string(fact.combination);
        else
            dump += " item=" + std::to_string(fact.item);
        if (fact.kind == FactKind::Entry) {
            // Requirements and products count positions separately, each from 1, so in the third
            // case the requirements are req@1 and req@2 while the later "gen= 12" is gen@1, all of
            // combination 1.
            dump += std::string(fact.entry == EntryKind::Requirement ? " req" : " gen") + "@" +
                    std::to_string(fact.position) + " of " + std::to_string(fact.combination);
            // A count shows only for an entry whose item was read, so "req=,3" has none; an entry
            // with no count written shows count=1 with the empty span [0,0].
            if (fact.converted)
                dump += " count=" + std::to_string(fact.count) + SpanText(fact.countSpan);
            if (fact.stay)
                dump += " stay" + SpanText(fact.staySpan);
        }
        dump += "\n";
    }
    // Problems follow every fact, in the result's order, with the kind shown as its number; this
    // is why the expected strings build it from ProblemKind.
    for (const Problem &problem : checked.result.problems)
        dump += checked.result.files[problem.place.file] + ":" +
                std::to_string(problem.place.line) + " problem " +
                std::to_string(int(problem.kind)) + " " + SpanText(problem.span) + "\n";
    return dump;
}

struct IndexCase {
    const char *name;
    std::string items;
    std::string combinations;
    std::string dump;
};

// Makes gtest print a case by its name rather than by its bytes.
void PrintTo(const IndexCase &indexCase, std::ostream *out)
{
    *out << indexCase.name;
}

// Lines no reader takes, such as "group=tool" or the comment, leave no fact. "req = 1" gives no
// entry and moves no position, so "req=7, 1,stay" is requirement 2. "gen= 12" spans only its
// digits, [5,2], while the bent "id= 6" spans [3,2] with its space and is still read as 6.
// "req=x5,2x" quotes both "x5" and "2x".
const IndexCase indexCases[] = {
    {"ItemKeysAndTheirValues",
     "### Tools\nid=41\nname=Bone "
     "Needle\ngroup=tool\nicon=gfx\\needle.bmp\ninfo=Sharp.\neditor=0\n",
     "",
     "i:2 id [3,2] item=41\n"
     "i:3 name [5,11] item=41\n"
     "i:5 icon [5,14] item=41\n"
     "i:6 info [5,6] item=41\n"
     "i:7 editor [7,1] item=41\n"},
    {"LinesAfterABadIdGoNowhere", "id=1\nname=A\nid=q7\nname=B\nid=3000\nname=C\n", "",
     "i:1 id [3,1] item=1\n"
     "i:2 name [5,1] item=1\n"
     "i:3 id [3,2] item=-1\n"
     "i:4 name [5,1] item=-1\n"
     "i:5 id [3,4] item=-1\n"
     "i:6 name [5,1] item=-1\n"
     // The id that is no number, and the one outside the table, at their values.
     "i:3 problem " +
         std::to_string(int(ProblemKind::ItemIdNotNumber)) +
         " [3,2]\n"
         "i:5 problem " +
         std::to_string(int(ProblemKind::ItemIdOutOfRange)) + " [3,4]\n"},
    {"EntriesWithCountsStayAndSpaces", "id=12\nname=Stick\nid=7\nname=Stone\n",
     "combi=start\nid=axe\nreq=12,2\nreq = 1\nreq=7, 1,stay\ngen= 12\ncombi=end\n",
     "i:1 id [3,2] item=12\n"
     "i:2 name [5,5] item=12\n"
     "i:3 id [3,1] item=7\n"
     "i:4 name [5,5] item=7\n"
     "c:1 start [0,0] combination=1\n"
     "c:2 combination-id [3,3] combination=1\n"
     "c:3 entry [4,2] item=12 req@1 of 1 count=2[7,1]\n"
     "c:5 entry [4,1] item=7 req@2 of 1 count=1[7,1] stay[8,5]\n"
     "c:6 entry [5,2] item=12 gen@1 of 1 count=1[0,0]\n"
     // A reader's key with spaces around it is read by no reader.
     "c:4 problem " +
         std::to_string(int(ProblemKind::KeyWithSpaces)) + " [0,5]\n"},
    {"ProblemsPointAtTheTextTheyQuote", "id=5\nname=Five\nid= 6\nname=Six\n",
     "combi=start\nreq=x5,2x\nreq=9\ngen=5,0\nreq=,3\n",
     "i:1 id [3,1] item=5\n"
     "i:2 name [5,4] item=5\n"
     "i:3 id [3,2] item=6\n"
     "i:4 name [5,3] item=6\n"
     "c:1 start [0,0] combination=1\n"
     "c:2 entry [4,2] item=5 req@1 of 1 count=2[7,2]\n"
     "c:3 entry [4,1] item=9 req@2 of 1 count=1[0,0]\n"
     "c:4 entry [4,1] item=5 gen@1 of 1 count=0[6,1]\n"
     "c:5 entry [4,2] item=0 req@3 of 1\n"
     "i:3 problem " +
         std::to_string(int(ProblemKind::NumberBent)) +
         " [3,2]\n"
         "c:2 problem " +
         std::to_string(int(ProblemKind::NumberBent)) +
         " [4,2]\n"
         "c:2 problem " +
         std::to_string(int(ProblemKind::NumberBent)) +
         " [7,2]\n"
         "c:3 problem " +
         std::to_string(int(ProblemKind::EntryItemUndefined)) +
         " [4,1]\n"
         "c:4 problem " +
         std::to_string(int(ProblemKind::CountZero)) +
         " [6,1]\n"
         // No digits at all: the whole entry after its key.
         "c:5 problem " +
         std::to_string(int(ProblemKind::EntryIdNotNumber)) + " [4,2]\n"},
};

class DefinitionIndexTable : public testing::TestWithParam<IndexCase> {};

TEST_P(DefinitionIndexTable, FactsAndProblemColumns)
{
    // The whole dump is compared as one string, so a failure shows every fact and problem that
    // differ.
    EXPECT_EQ(Dump(Check(GetParam().items, GetParam().combinations)), GetParam().dump);
}

INSTANTIATE_TEST_SUITE_P(Table, DefinitionIndexTable, testing::ValuesIn(indexCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The rows as the readers leave them: the last line of each key wins, and
// the place is the last "id=" that chose the row.
TEST(DefinitionIndex, ItemsAndCombinationsAsTheReadersLeaveThem)
{
    const Checked checked = Check("id=4\nname=Old\nicon=a.bmp\nid=9\nname=Nine\nid=4\nname=New\n"
                                  "editor=0\n",
                                  "req=4\ncombi=start\nid=first\ngen=9,3\nreq=4,1,stay\nreq=4\n"
                                  "combi=start\nid=second\nid=again\n");
    const IndexedItem &four = checked.index.items[4];
    EXPECT_EQ(four.name, "New");
    EXPECT_EQ(four.icon, "a.bmp");
    EXPECT_TRUE(four.marked);
    EXPECT_EQ(four.place.line, 6u);
    EXPECT_EQ(four.iconPlace.line, 3u);
    // No "id=5" line appears, so row 5 stays undefined.
    EXPECT_FALSE(checked.index.items[5].Defined());

    ASSERT_EQ(checked.index.combinations.size(), 3u);
    // Before the first combination: combination 0, never shown.
    EXPECT_EQ(checked.index.combinations[0].requirements.size(), 1u);
    const IndexedCombination &first = checked.index.combinations[1];
    EXPECT_EQ(first.id, "first");
    EXPECT_EQ(first.start.line, 2u);
    ASSERT_EQ(first.products.size(), 1u);
    ASSERT_EQ(first.requirements.size(), 2u);
    // Products and requirements hold indexes into facts in line order: "gen=9,3" gives count 3,
    // and the first requirement is "req=4,1,stay".
    EXPECT_EQ(checked.index.facts[first.products[0]].count, 3);
    EXPECT_TRUE(checked.index.facts[first.requirements[0]].stay);
    EXPECT_FALSE(checked.index.facts[first.requirements[1]].stay);
    // Of the two id lines after the second start, the later one, "again", is kept.
    EXPECT_EQ(checked.index.combinations[2].id, "again");
}

} // namespace
