// Whole fixture mods under data/, each read as the program reads it at
// start-up and compared with its expected.txt: the tables' dump, then
// "error: <message>" when reading stopped early.
#include "definitions.h"
#include "mod_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadWhole(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GoldenMod : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ResetDefinitions(); }
};

TEST_P(GoldenMod, ReadsAsExpected)
{
    const std::filesystem::path folder = std::filesystem::path(FIXTURES_DIR) / GetParam();
    const std::string expected = ReadWhole(folder / "expected.txt");
    ASSERT_FALSE(expected.empty()) << folder;

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder / "mod");
    const std::string error = ReadBoth();
    std::filesystem::current_path(previous);

    EXPECT_EQ(DumpTables() + (error.empty() ? "" : "error: " + error + "\n"), expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenMod,
                         testing::Values("windows_mod", "case_and_order", "no_sys"));

} // namespace
