#include <gtest/gtest.h>

#include "application_title.h"

namespace {

struct TitleCase {
    const char *executable;
    const char *title;
};

// The case as ctest lists it: the executable and the title it gives.
void PrintTo(const TitleCase &row, std::ostream *out)
{
    *out << '"' << row.executable << "\" gives \"" << row.title << '"';
}

class ApplicationTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, ComesFromTheExecutableName)
{
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(GetParam().executable)),
              QString::fromUtf8(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ApplicationTitleTest,
    ::testing::Values(TitleCase{"/usr/bin/kettrow", "Kettrow"}, TitleCase{"kettrow", "Kettrow"},
                      TitleCase{"C:/Games/ItemTool.exe", "Itemtool"},
                      TitleCase{"/opt/my.tool.v2", "My"}, // cut at the first "."
                      TitleCase{"/opt/KETTROW", "Kettrow"}, TitleCase{"/opt/.hidden", ""},
                      TitleCase{"/home/я/ПРОГРАММА", "Программа"},
                      TitleCase{"/opt/dir.d/viewer", "Viewer"})); // dots of folders do not count

} // namespace
