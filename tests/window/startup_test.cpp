#include <gtest/gtest.h>

#include <string_view>

#include "control_sheet.h"
#include "definition_places.h"
#include "definitions.h"
#include "main_window.h"
#include "mod_folder.h"
#include "timage.h"
#include "window_fixtures.h"

namespace {

// The start-up sequence as the program runs it, in a mod folder made for
// each test: what the error box says, and what the window then shows.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDefinitions(); }

    // Two items with icons, and two combinations of them.
    void WriteGoodMod()
    {
        mod.Write("gfx/stone.bmp", BitmapBytes({32, 32}, Qt::gray));
        mod.Write("sys/items.inf", "id=1\r\nname=Stone\r\nicon=gfx\\stone.bmp\r\n"
                                   "id=2\r\nname=Axe\r\nicon=gfx\\stone.bmp\r\n");
        mod.Write("sys/combinations.inf",
                  "combi=start\r\nid=axe\r\nreq=1,2\r\ngen=2\r\n"
                  "combi=start\r\nid=two\r\nreq=1\r\nreq=2,1,stay\r\ngen=2\r\n");
    }

    std::vector<MessageBoxWatcher::Seen> Start(std::unique_ptr<TForm1> &form)
    {
        MessageBoxWatcher watcher;
        form = std::make_unique<TForm1>();
        return watcher.boxes();
    }

    ModFolder mod;
};

TEST_F(StartupTest, GoodModShowsEverythingWithoutABox)
{
    WriteGoodMod();
    std::unique_ptr<TForm1> form;
    EXPECT_TRUE(Start(form).empty());
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 4);
    EXPECT_EQ(CombinationSheet(*form)->controlCount(), 5 + 7);
}

// A Russian icon path, written in Windows-1251 in another letter case than
// the file's UTF-8 name on disk, still shows its picture.
TEST_F(StartupTest, RussianIconPathFindsItsFileWhateverTheCase)
{
    mod.Write("gfx/камень.BMP", BitmapBytes({24, 16}, Qt::gray));
    mod.Write("sys/items.inf",
              "id=1\r\nname=Stone\r\nicon=" + Cp1251(QStringLiteral("gfx\\Камень.bmp")) + "\r\n");
    std::unique_ptr<TForm1> form;
    EXPECT_TRUE(Start(form).empty());
    ASSERT_EQ(ItemSheet(*form)->controlCount(), 2);
    EXPECT_EQ(ImageAt(ItemSheet(*form), 1)->picture().size(), QSize(24, 16));
}

TEST_F(StartupTest, FolderWithoutSysOpensEmpty)
{
    std::unique_ptr<TForm1> form;
    EXPECT_TRUE(Start(form).empty());
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 0);
    EXPECT_EQ(CombinationSheet(*form)->controlCount(), 0);
}

struct StageCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> files; // beside the good mod
    const char *shown;                                      // the error box's text
    int itemControls;                                       // what the window then shows
    int combinationControls;
    int32_t index; // currentIndex as the readers left it: no combination read before its stage
};

void PrintTo(const StageCase &stageCase, std::ostream *out)
{
    *out << stageCase.name;
}

class StartupErrorTest : public StartupTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StartupErrorTest, BoxReportsTheFirstErrorAndTheWindowShowsWhatWasBuilt)
{
    WriteGoodMod();
    const StageCase &stage = GetParam();
    for (const auto &[path, bytes] : stage.files)
        mod.Write(path, bytes);
    std::unique_ptr<TForm1> form;
    const std::vector<MessageBoxWatcher::Seen> boxes = Start(form);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Kettrow"));
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(stage.shown));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(ItemSheet(*form)->controlCount(), stage.itemControls);
    EXPECT_EQ(CombinationSheet(*form)->controlCount(), stage.combinationControls);
    // The tables as the readers left them at the error.
    const bool combinationsRead = std::string_view(stage.name).starts_with("ReadCombination") ||
                                  std::string_view(stage.name).starts_with("BuildCombination");
    EXPECT_EQ(currentIndex, stage.index);
    EXPECT_EQ(combiTable.isBuilt(1), combinationsRead);
    EXPECT_EQ(definitionPlaces.combinations[1].line != 0, combinationsRead);
    for (const std::string &file : definitionPlaces.files) {
        if (!combinationsRead) {
            EXPECT_EQ(file.find("combinations"), std::string::npos) << file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StartupErrorTest,
    ::testing::Values(
        // Stage 1: the item reader stops; no row is built.
        StageCase{"ReadItemFiles",
                  {{"sys/items_z.inf", "id=3\r\nname=Rope\r\nid=x\r\n"}},
                  "'x' is not a valid integer value.",
                  0,
                  0,
                  3},
        StageCase{"ReadItemFilesCyrillic",
                  {{"sys/items_z.inf", "id=\xEA\xE0\xEC\r\n"}},
                  "'кам' is not a valid integer value.",
                  0,
                  0,
                  2},
        // Stage 2: item 3's icon fails after its label; items 1 and 2 stay.
        StageCase{"BuildItemRows",
                  {{"gfx/stone.png", "png"},
                   {"sys/items_z.inf",
                    "id=3\r\nname=Png\r\nicon=gfx\\stone.png\r\nid=4\r\nname=After\r\n"}},
                  "Unknown picture file extension (.png)",
                  2 + 2 + 1,
                  0,
                  4},
        // Stage 3: a "req=" line without digits.
        StageCase{"ReadCombinationFiles",
                  {{"sys/combinations_z.inf", "combi=start\r\nreq=x\r\n"}},
                  "'' is not a valid integer value.",
                  4,
                  0,
                  3},
        // Stage 4: the third combination's second requirement names an item
        // whose bitmap is broken (a nameless item, so the item view never
        // showed it): the row's id label, product and first requirement
        // stay, the rest of the row does not come.
        StageCase{"BuildCombinationRows",
                  {{"gfx/broken.bmp", "BM broken"},
                   {"sys/items_z.inf", "id=9\r\nicon=gfx\\broken.bmp\r\n"},
                   {"sys/combinations_z.inf",
                    "combi=start\r\nid=bad\r\ngen=1\r\nreq=1\r\nreq=9\r\nreq=2\r\n"}},
                  "Bitmap image is not valid.",
                  4,
                  5 + 7 + 1 + 2 + 2,
                  3}),
    [](const ::testing::TestParamInfo<StageCase> &info) { return std::string(info.param.name); });

} // namespace
