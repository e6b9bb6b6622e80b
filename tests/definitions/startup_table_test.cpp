#include "definitions.h"

#include <algorithm>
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

struct PageRow {
    unsigned char bytes[4096] = {1};
};
constinit StartupTable<PageRow, 256> pageTable;

// Whether the storage of row `row` of pageTable still holds only zeros.
bool NeverWritten(int row)
{
    const unsigned char *bytes =
        reinterpret_cast<const unsigned char *>(&pageTable[0]) + size_t(row) * sizeof(PageRow);
    return std::all_of(bytes, bytes + sizeof(PageRow),
                       [](unsigned char byte) { return byte == 0; });
}

// What start-up gains: the storage of rows not used is never written, so a
// small mod does not pay for the whole table. Read as bytes, not asked of
// the kernel, whose paging differs from one machine to another.
TEST(StartupTableMemory, UnusedRowsAreNeverWritten)
{
    EXPECT_EQ(pageTable[0].bytes[0], 1);
    EXPECT_TRUE(NeverWritten(1));
    EXPECT_TRUE(NeverWritten(200));
    EXPECT_EQ(pageTable[200].bytes[0], 1);
    EXPECT_FALSE(NeverWritten(200));
    EXPECT_TRUE(NeverWritten(199));
    EXPECT_TRUE(NeverWritten(255));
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
