// Each hostile mod opened by the real window in-process: the error box says
// what it must, and the views show the rows they must. The end-to-end run
// (run_hostile.sh) opens the same mods with the real program under X and
// measures time and memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "control_sheet.h"
#include "definitions.h"
#include "hostile_mods.h"
#include "main_window.h"
#include "tlabel.h"
#include "window_fixtures.h"

namespace fs = std::filesystem;

namespace {

// Rows are counted by their first label, the one at the left edge.
int RowsOf(ControlSheet *sheet)
{
    int rows = 0;
    for (int i = 0; i < sheet->controlCount(); ++i)
        if (dynamic_cast<TLabel *>(sheet->control(i)) && sheet->control(i)->left() == 10)
            ++rows;
    return rows;
}

class HostileModTest : public testing::TestWithParam<HostileMod> {
protected:
    void SetUp() override
    {
        ResetDefinitions();
        root = fs::temp_directory_path() / ("kettrow-hostile-" + std::to_string(getpid()));
        fs::create_directories(root);
        previous = fs::current_path();
    }
    void TearDown() override
    {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    fs::path previous;
};

TEST_P(HostileModTest, OpensWithTheRightBoxAndRows)
{
    const HostileMod &mod = GetParam();
    if (mod.needsUnprivilegedUser && geteuid() == 0)
        GTEST_SKIP() << "root reads every file; run_hostile.sh opens this mod as another user";
    const fs::path folder = root / mod.name;
    mod.write(folder);
    fs::current_path(folder);

    MessageBoxWatcher watcher;
    auto form = std::make_unique<TForm1>();
    const auto &boxes = watcher.boxes();
    const std::string expected = ExpectedBox(mod, folder);
    if (expected.empty()) {
        EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes.front().text.toStdString(), expected);
    }
    EXPECT_EQ(RowsOf(ItemSheet(*form)), mod.itemRows);
    EXPECT_EQ(RowsOf(CombinationSheet(*form)), mod.combinationRows);
}

INSTANTIATE_TEST_SUITE_P(Mods, HostileModTest, testing::ValuesIn(HostileMods()),
                         [](const auto &info) { return info.param.name; });

} // namespace
