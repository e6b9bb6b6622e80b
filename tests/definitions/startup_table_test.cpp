#include "definitions.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// A row that counts its lives, so the tests see which rows the table built.
struct CountedRow {
    static inline int built = 0;
    static inline int destroyed = 0;
    CountedRow() { ++built; }
    ~CountedRow() { ++destroyed; }
    std::string text = "default";
};

class StartupTableTest : public ::testing::Test {
protected:
    void SetUp() override { CountedRow::built = CountedRow::destroyed = 0; }
};

TEST_F(StartupTableTest, BuildsARowAtItsFirstUseOnlyAndKeepsWhatIsWritten)
{
    StartupTable<CountedRow, 4> table;
    EXPECT_EQ(CountedRow::built, 0);
    EXPECT_EQ(table[2].text, "default");
    table[2].text = "written";
    EXPECT_EQ(table[2].text, "written");
    EXPECT_EQ(CountedRow::built, 1);
}

TEST_F(StartupTableTest, IteratingVisitsEveryRowInOrderAndKeepsBuiltOnes)
{
    StartupTable<CountedRow, 3> table;
    table[1].text = "one";
    std::string seen;
    for (CountedRow &row : table)
        seen += row.text + ";";
    EXPECT_EQ(seen, "default;one;default;");
    EXPECT_EQ(CountedRow::built, 3);
    EXPECT_EQ(table.end() - table.begin(), 3);
}

TEST_F(StartupTableTest, ClearingAndDestroyingEndOnlyTheBuiltRows)
{
    {
        StartupTable<CountedRow, 5> table;
        table[0].text = "gone";
        table[4];
        table.clear();
        EXPECT_EQ(CountedRow::destroyed, 2);
        EXPECT_EQ(table[0].text, "default"); // built afresh
        EXPECT_EQ(CountedRow::built, 3);
    }
    EXPECT_EQ(CountedRow::destroyed, 3);
}

// The program's tables come back to their start after a reset: rows built
// and written before read as never written.
TEST(DefinitionTables, ResetLeavesDefaultRows)
{
    itemTable[7].name = "Stone";
    combiTable[MaxCombinations].req[3].id = 5;
    currentIndex = 9;
    ResetDefinitions();
    EXPECT_TRUE(itemTable[7].name.empty());
    EXPECT_EQ(combiTable[MaxCombinations].req[3].id, 0);
    EXPECT_EQ(currentIndex, 0);
}

} // namespace
