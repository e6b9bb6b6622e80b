#include "definitions.h"

#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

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
    char bytes[4096] = {1};
};
constinit StartupTable<PageRow, 256> pageTable;

bool Resident(const void *address)
{
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    unsigned char state = 0;
    void *start = reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(address) & ~(page - 1));
    EXPECT_EQ(mincore(start, 1, &state), 0);
    return state & 1;
}

// What start-up gains: rows not used are memory never touched, and the rows
// after a used one are made ready with it, not faulted in one page at a time.
TEST(StartupTableMemory, UnusedRowsStayUntouchedAndTheNextStretchIsReady)
{
    const PageRow *first = &pageTable[0];
    EXPECT_TRUE(Resident(first));
    EXPECT_TRUE(Resident(first + 8)); // within the stretch made ready
    EXPECT_FALSE(Resident(first + 200));
    EXPECT_FALSE(Resident(first + 255));
    pageTable[200];
    EXPECT_TRUE(Resident(first + 200));
    EXPECT_FALSE(Resident(first + 255));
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
