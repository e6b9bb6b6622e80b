// Whole fixture mods under data/, each read as the program reads it at
// start-up and compared with its expected.txt: the tables' dump, then
// "error: <message>" when reading stopped early. Bytes of 0x80 and above
// (Windows-1251 letters) stand there as \xNN, so the files read and diff.
#include "definitions.h"
#include "tables_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string ReadWhole(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string EscapeHighBytes(const std::string &text)
{
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            escaped += c;
            continue;
        }
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02X", byte);
        escaped += code;
    }
    return escaped;
}

// Every folder of data/, so a fixture added there is read without more ado.
std::vector<std::string> Fixtures()
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(FIXTURES_DIR))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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

    EXPECT_EQ(EscapeHighBytes(DumpTables() + (error.empty() ? "" : "error: " + error + "\n")),
              expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenMod, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             return info.param;
                         });

} // namespace
