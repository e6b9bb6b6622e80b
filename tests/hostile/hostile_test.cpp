// Each hostile mod opened by the real window in-process: the error box says
// what it must, and the views show the rows they must. The end-to-end run
// (run_hostile.sh) opens the same mods with the real program under X and
// measures time and memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include <sstream>

#include "control_sheet.h"
#include "definitions.h"
#include "edit_loop.h"
#include "hostile_mods.h"
#include "main_window.h"
#include "mod_check.h"
#include "problems_panel.h"
#include "qt_picture_decoder.h"
#include "timage.h"
#include "tlabel.h"
#include "window_fixtures.h"
#include "window_parts.h"

namespace fs = std::filesystem;

// Test names and failures show the mod's name, not its bytes.
void PrintTo(const HostileMod &mod, std::ostream *out)
{
    *out << mod.name;
}

namespace {

// Rows are counted by their first label, the one at the left edge.
int RowsOf(ControlSheet *sheet)
{
    int rows = 0;
    for (int i = 0; i < sheet->controlCount(); ++i)
        if (sheet->control(i)->as<TLabel>() && sheet->control(i)->left() == 10)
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
        // The folder the run started in may be one this user cannot enter.
        std::error_code ignored;
        fs::current_path(previous, ignored);
        // A case's sys folder may be one its owner cannot list.
        for (const HostileMod &mod : HostileMods())
            fs::permissions(root / mod.name / "sys", fs::perms::owner_all, fs::perm_options::add,
                            ignored);
        fs::remove_all(root, ignored);
    }

    // Writes the mod and starts in it, as a user runs kettrow in the mod.
    fs::path Enter(const HostileMod &mod)
    {
        const fs::path folder = root / mod.name;
        mod.write(folder);
        fs::current_path(folder);
        return folder;
    }

    fs::path root;
    fs::path previous;
};

TEST_P(HostileModTest, OpensWithTheRightBoxAndRows)
{
    const HostileMod &mod = GetParam();
    if (mod.needsUnprivilegedUser && geteuid() == 0)
        GTEST_SKIP() << "root reads every file; run_hostile.sh opens this mod as another user";
    const fs::path folder = Enter(mod);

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

// The cases that say what the check finds: "kettrow --check" prints it, and
// the window's problems list shows the same lines, in the user's language.
std::vector<HostileMod> ModsWithReports()
{
    std::vector<HostileMod> mods;
    for (const HostileMod &mod : HostileMods())
        if (mod.report)
            mods.push_back(mod);
    return mods;
}

class HostileReportTest : public HostileModTest {};

TEST_P(HostileReportTest, CheckReportsWhatItMust)
{
    const HostileMod &mod = GetParam();
    if (mod.needsUnprivilegedUser && geteuid() == 0)
        GTEST_SKIP() << "root reads every file; run_hostile.sh checks this mod as another user";
    const fs::path folder = Enter(mod);

    std::ostringstream out;
    std::ostringstream err;
    QtPictureDecoder pictures;
    const int status = RunModCheck("", out, err, pictures);
    std::vector<std::string> lines;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
        lines.push_back(line);
    const std::vector<std::string> expected = *ExpectedReport(mod, folder);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(status, expected.empty() ? CheckFoundNothing : CheckFoundProblems);
    EXPECT_EQ(err.str(), "");
}

TEST_P(HostileReportTest, ProblemsListShowsTheReport)
{
    const HostileMod &mod = GetParam();
    if (mod.needsUnprivilegedUser && geteuid() == 0)
        GTEST_SKIP() << "root reads every file; run_hostile.sh opens this mod as another user";
    const fs::path folder = Enter(mod);

    MessageBoxWatcher watcher;
    auto form = std::make_unique<TForm1>();
    WindowParts(*form).editLoop->showProblems();
    const ProblemsPanel *panel = WindowParts(*form).editLoop->problemsPanel();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> shown;
    for (const ReportedProblem &problem : panel->problems())
        shown.push_back(problem.line);
    // The check's lines, the errors first as the list puts them (which
    // lines are errors the list's own records say, in any language).
    std::vector<std::string> errors;
    for (const ReportedProblem &problem : panel->problems())
        if (problem.error)
            errors.push_back(problem.line);
    std::vector<std::string> expected = *ExpectedReport(mod, folder);
    std::stable_partition(expected.begin(), expected.end(), [&](const std::string &line) {
        return std::find(errors.begin(), errors.end(), line) != errors.end();
    });
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(Mods, HostileReportTest, testing::ValuesIn(ModsWithReports()),
                         [](const auto &info) { return info.param.name; });

// A megabyte-long name stays whole in the table; the row shows, and keeps,
// its start and an ellipsis, so painting it stays cheap and it costs the
// window no more than its table's copy: the label and the icon's tooltip
// hold what they show.
TEST_F(HostileModTest, LongNameShownCutButKeptWhole)
{
    const HostileMod &mod =
        *std::find_if(HostileMods().begin(), HostileMods().end(),
                      [](const HostileMod &m) { return m.name == "name_of_one_megabyte"; });
    Enter(mod);
    MessageBoxWatcher watcher;
    auto form = std::make_unique<TForm1>();

    ASSERT_EQ(itemTable[1].name.size(), (size_t(1) << 20) - 5);
    const TLabel *label = itemTable[1].label;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().size(), TLabel::MaxShownLength + 1);
    EXPECT_EQ(label->text(), QStringLiteral("id=1") + QString(23, u' ') +
                                 QString(TLabel::MaxShownLength - 27, u'W') + QChar(0x2026));
    EXPECT_EQ(label->shownText(), label->text());
    EXPECT_LT(label->width(), 100 * TLabel::MaxShownLength / 4);
    const TImage *icon = itemTable[1].image;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip(), QString(TLabel::MaxShownLength, u'W') + QChar(0x2026));
    // The short row keeps its whole text on show.
    EXPECT_EQ(itemTable[2].label->shownText(), itemTable[2].label->text());
}

} // namespace
