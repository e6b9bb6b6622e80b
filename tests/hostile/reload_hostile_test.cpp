// The window following a mod whose files are being changed under it, or
// whose folder goes: never a crash, and never a row shown that the tables
// no longer back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>

#include "control_sheet.h"
#include "definitions.h"
#include "edit_loop.h"
#include "main_window.h"
#include "mod_folder.h"
#include "mod_watch.h"
#include "navigator.h"
#include "problems_panel.h"
#include "test_files.h"
#include "texts.h"
#include "tlabel.h"
#include "window_fixtures.h"
#include "window_parts.h"

namespace fs = std::filesystem;

namespace {

std::string Items(int count, const std::string &suffix)
{
    std::string text;
    for (int id = 1; id <= count; ++id)
        text += "id=" + std::to_string(id) + "\r\nname=Item " + std::to_string(id) + suffix +
                "\r\nicon=gfx\\i.bmp\r\n";
    return text;
}

// Every row the item view shows is one the tables hold now, and every row
// the tables hold is shown: the labels the table points at are the view's,
// with the table's name in them.
void ExpectViewsBackedByTables(const TForm1 &form)
{
    std::set<const Control *> shown;
    ControlSheet *sheet = ItemSheet(form);
    for (int i = 0; i < sheet->controlCount(); ++i)
        shown.insert(sheet->control(i));
    int rows = 0;
    for (int id = 1; id <= MaxItemId; ++id) {
        const items &item = itemTable[id];
        if (!item.label)
            continue;
        ++rows;
        ASSERT_TRUE(shown.count(item.label)) << "item " << id << "'s label is not in the view";
        EXPECT_TRUE(item.label->text().contains(QString::fromStdString(item.name)));
    }
    EXPECT_EQ(rows * 2, sheet->controlCount());
    // The view behind, made after the repaint, is made at a look at it too.
    CombinationSheet(form)->controlCount();
    for (int n = 1; n <= std::min<int32_t>(currentIndex, MaxCombinations); ++n)
        EXPECT_NE(combiTable[n].label, nullptr);
}

class ReloadHostileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDefinitions();
        mod.Write("gfx/i.bmp", BitmapBytes({16, 16}, Qt::red));
        mod.Write("sys/items.inf", Items(50, ""));
        mod.Write("sys/combinations.inf", "combi=start\r\nid=one\r\ngen=1\r\nreq=2,3\r\n");
    }
    void Start()
    {
        MessageBoxWatcher watcher;
        form = std::make_unique<TForm1>();
        ASSERT_TRUE(watcher.boxes().empty());
        form->show();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return WindowParts(*form).editLoop->modWatch() != nullptr; }));
    }

    ModFolder mod;
    std::unique_ptr<TForm1> form;
};

// Files truncated, replaced, deleted and half written while the window
// reads them again and again.
TEST_F(ReloadHostileTest, FilesChangedWhileBeingRead)
{
    Start();
    std::atomic<bool> stop = false;
    std::thread editor([&] {
        for (int round = 0; !stop; ++round) {
            const std::string text = Items(50 + round % 7, round % 2 ? " odd" : "");
            switch (round % 4) {
            case 0: // truncated, then written
                WriteFile("sys/items.inf", text.substr(0, text.size() / 2));
                WriteFile("sys/items.inf", text);
                break;
            case 1: // replaced through a temporary file
                WriteFile("sys/items.tmp", text);
                fs::rename("sys/items.tmp", "sys/items.inf");
                break;
            case 2: { // deleted, and a moment later created
                std::error_code ignored;
                fs::remove("sys/items.inf", ignored);
                WriteFile("sys/items.inf", text);
                break;
            }
            case 3: // an icon replaced by a broken one and back
                WriteFile("gfx/i.bmp", "BM broken");
                WriteFile("gfx/i.bmp", BitmapBytes({16, 16}, Qt::red));
                break;
            }
        }
    });
    for (int reload = 0; reload < 40; ++reload) {
        WindowParts(*form).editLoop->reload();
        ExpectViewsBackedByTables(*form);
        QTest::qWait(5);
    }
    stop = true;
    editor.join();

    // Once the files settle, the window shows them as they are.
    WriteFile("sys/items.inf", Items(3, " final"));
    WriteFile("gfx/i.bmp", BitmapBytes({16, 16}, Qt::red));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const ProblemsPanel *panel = WindowParts(*form).editLoop->problemsPanel();
            return ItemSheet(*form)->controlCount() == 6 && !(panel && panel->isVisible());
        },
        10000));
    ExpectViewsBackedByTables(*form);
    EXPECT_TRUE(LabelAt(ItemSheet(*form), 0)->text().contains(QStringLiteral("Item 1 final")));
}

// Removed: the views stay, backed by their tables, and the list says why.
TEST_F(ReloadHostileTest, TheModFolderRemovedWhileOpen)
{
    Start();
    fs::remove_all(mod.Root());
    WindowParts(*form).editLoop->reload();
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 100);
    ExpectViewsBackedByTables(*form);
    ASSERT_NE(WindowParts(*form).editLoop->problemsPanel(), nullptr);
    EXPECT_TRUE(WindowParts(*form).editLoop->problemsPanel()->isVisible());
    ASSERT_EQ(WindowParts(*form).editLoop->problemsPanel()->problems().size(), 1u);
    EXPECT_TRUE(WindowParts(*form).editLoop->problemsPanel()->problems()[0].error);
}

// A line of the problems list in the user's language.
std::string Said(const std::string &english, const std::string &russian)
{
    return MessageLanguage() == "ru" ? russian : english;
}

std::vector<std::string> ListedLines(const TForm1 &form)
{
    std::vector<std::string> lines;
    if (const ProblemsPanel *panel = WindowParts(form).editLoop->problemsPanel())
        for (const ReportedProblem &problem : panel->problems())
            lines.push_back(problem.line);
    return lines;
}

bool ListOpen(const TForm1 &form)
{
    return WindowParts(form).editLoop->problemsPanel() &&
           WindowParts(form).editLoop->problemsPanel()->isVisible();
}

// A definition file that became a FIFO is not read, and does not hold the
// reload up; its items go, and the list says why.
TEST_F(ReloadHostileTest, ListsADefinitionFileTurnedIntoAFifo)
{
    Start();
    fs::remove("sys/items.inf");
    MakeFifo("sys/items.inf");
    WriteFile("sys/items_b.inf", Items(2, " b"));
    WindowParts(*form).editLoop->reload();
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 4);
    ExpectViewsBackedByTables(*form);
    EXPECT_FALSE(ListOpen(*form));
    WindowParts(*form).editLoop->showProblems();
    EXPECT_EQ(ListedLines(*form),
              std::vector<std::string>{
                  Said("sys/items.inf:0: warning: not a regular file but a named pipe: not read",
                       "sys/items.inf:0: предупреждение: не обычный файл, а именованный канал: не "
                       "читается")});
}

// A definition file that became a link to nothing is one the readers cannot
// open: the reload fails, the views stay, and the list opens to say why.
TEST_F(ReloadHostileTest, ListsADefinitionFileTurnedIntoALinkToNowhere)
{
    Start();
    fs::remove("sys/items.inf");
    fs::create_symlink("items_gone.inf", "sys/items.inf");
    WindowParts(*form).editLoop->reload();
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 100);
    ExpectViewsBackedByTables(*form);
    EXPECT_TRUE(ListOpen(*form));
    const std::string missing = std::strerror(ENOENT);
    // The combination's entries name items of that file: the check says so
    // too.
    EXPECT_EQ(ListedLines(*form).at(0),
              Said("sys/items.inf:0: error: a link to 'items_gone.inf' that cannot be followed: " +
                       missing,
                   "sys/items.inf:0: ошибка: ссылка на «items_gone.inf», по которой не перейти: " +
                       missing));
}

// A link to nowhere that appears beside the files is news, as a new file is:
// the next settling reads the mod, fails, and lists why.
TEST_F(ReloadHostileTest, ListsALinkToNowhereThatAppears)
{
    Start();
    fs::create_symlink("items_gone.inf", "sys/items_z.inf");
    ASSERT_TRUE(QTest::qWaitFor([this] { return ListOpen(*form); }, 10000));
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 100);
    const std::string missing = std::strerror(ENOENT);
    EXPECT_EQ(ListedLines(*form).at(0),
              Said("sys/items_z.inf:0: error: a link to 'items_gone.inf' that cannot be "
                   "followed: " +
                       missing,
                   "sys/items_z.inf:0: ошибка: ссылка на «items_gone.inf», по которой не "
                   "перейти: " +
                       missing));
}

// Permissions do not bite root: run by the hostile.unprivileged tests.
TEST_F(ReloadHostileTest, ListsASysFolderMadeUnreadable)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root lists every folder";
    Start();
    ASSERT_EQ(chmod("sys", S_IWUSR | S_IXUSR), 0);
    WindowParts(*form).editLoop->reload();
    chmod("sys", S_IRWXU);
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 100);
    ExpectViewsBackedByTables(*form);
    EXPECT_TRUE(ListOpen(*form));
    const std::string denied = std::strerror(EACCES);
    EXPECT_EQ(ListedLines(*form).at(0),
              Said("sys:0: error: cannot list the folder: " + denied,
                   "sys:0: ошибка: не удаётся прочитать список файлов папки: " + denied));

    // Readable again: the next reload is clean and the list closes.
    WindowParts(*form).editLoop->reload();
    EXPECT_FALSE(ListOpen(*form));
}

// The texts of both views' labels, in order.
std::vector<QString> LabelTexts(const TForm1 &form)
{
    std::vector<QString> texts;
    for (ControlSheet *sheet : {ItemSheet(form), CombinationSheet(form)}) {
        sheet->completeRows();
        for (int i = 0; i < sheet->controlCount(); ++i)
            if (const TLabel *label = sheet->control(i)->as<TLabel>())
                texts.push_back(label->text());
    }
    return texts;
}

// What the views show once the window has followed its folder, against a
// fresh start on the folder at the path.
void ExpectAsAFreshStart(std::unique_ptr<TForm1> &form)
{
    const std::vector<QString> followed = LabelTexts(*form);
    form.reset();
    ResetDefinitions();
    MessageBoxWatcher watcher;
    form = std::make_unique<TForm1>();
    EXPECT_TRUE(watcher.boxes().empty());
    EXPECT_EQ(followed, LabelTexts(*form));
}

void WriteReplacement(const fs::path &folder)
{
    WriteFile(folder / "gfx/i.bmp", BitmapBytes({16, 16}, Qt::blue));
    WriteFile(folder / "sys/items.inf", Items(3, " replaced"));
    WriteFile(folder / "sys/combinations.inf", "combi=start\r\nid=two\r\ngen=2\r\nreq=3\r\n");
}

// The mod folder moved away and another put at its path, as a checkout or a
// copy over it does: at the next settling the window reads the folder at
// the path, and shows what a fresh start there shows.
TEST_F(ReloadHostileTest, TheModFolderReplacedWhileOpenIsFollowed)
{
    Start();
    const fs::path moved = mod.Root().string() + "-moved";
    fs::rename(mod.Root(), moved);
    WriteReplacement(mod.Root());
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            return ItemSheet(*form)->controlCount() == 6 &&
                   LabelAt(ItemSheet(*form), 0)->text().contains(QStringLiteral("replaced"));
        },
        10000));
    ExpectViewsBackedByTables(*form);
    EXPECT_EQ(fs::canonical("."), fs::canonical(mod.Root()));
    ExpectAsAFreshStart(form);
    fs::remove_all(moved);
}

// F5 does not wait for the changes to settle.
TEST_F(ReloadHostileTest, TheModFolderReplacedIsReadAtF5)
{
    Start();
    fs::remove_all(mod.Root());
    WriteReplacement(mod.Root());
    WindowParts(*form).editLoop->reload();
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 6);
    ExpectAsAFreshStart(form);
}

// Deleted, the folder is an error that keeps the views; made again a while
// later, it is seen coming back, and read.
TEST_F(ReloadHostileTest, TheModFolderDeletedAndMadeAgainIsFollowed)
{
    Start();
    fs::remove_all(mod.Root());
    ASSERT_TRUE(QTest::qWaitFor([this] { return ListOpen(*form); }, 10000));
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 100);
    QTest::qWait(2 * ModWatch::QuietTime);
    WriteReplacement(mod.Root());
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return ItemSheet(*form)->controlCount() == 6 && !ListOpen(*form); }, 10000));
    ExpectAsAFreshStart(form);
}

// Started with a bad id and a broken icon after it, the id mended (the
// reload then meets the icon, and the list names it), then the icon mended:
// the icon is read again, though no definition file changed since.
TEST_F(ReloadHostileTest, AnIconMendedAfterAFailedReloadIsReadAgain)
{
    mod.Write("gfx/broken.bmp", "BM broken");
    mod.Write("sys/items.inf",
              "id=1\r\nname=One\r\nid=q\r\nid=2\r\nname=Two\r\nicon=gfx\\broken.bmp\r\n");
    {
        MessageBoxWatcher watcher;
        form = std::make_unique<TForm1>();
        ASSERT_EQ(watcher.boxes().size(), 1u);
    }
    form->show();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return WindowParts(*form).editLoop->modWatch() != nullptr; }));
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 0);

    WriteFile("sys/items.inf", "id=1\r\nname=One\r\nid=2\r\nname=Two\r\nicon=gfx\\broken.bmp\r\n");
    const std::string broken =
        Said("sys/items.inf:5: error: icon cannot be loaded: Bitmap image is not valid",
             "sys/items.inf:5: ошибка: иконка не загружается: Bitmap image is not valid");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<std::string> lines = ListedLines(*form);
            return std::find(lines.begin(), lines.end(), broken) != lines.end();
        },
        10000));
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 0);

    // Meanwhile a change that is none of the icons' or the files' reads
    // nothing: the icons compared are those the failed reload met.
    QSignalSpy reloads(WindowParts(*form).editLoop, &EditLoop::reloaded);
    QTest::qWait(ModWatch::QuietTime * 2);
    reloads.clear();
    WriteFile("sys/.items.inf.swp", "swap");
    QTest::qWait(ModWatch::QuietTime * 3);
    EXPECT_EQ(reloads.size(), 0);

    WriteFile("gfx/broken.bmp", BitmapBytes({16, 16}, Qt::red));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return ItemSheet(*form)->controlCount() == 4 && !ListOpen(*form); }, 10000));
    ExpectViewsBackedByTables(*form);
}

// Ten thousand files in sys, half of them definition files.
TEST_F(ReloadHostileTest, TenThousandFilesInSys)
{
    for (int n = 0; n < 10000; ++n)
        WriteFile("sys/" + std::string(n % 2 ? "items_" : "notes_") + std::to_string(n) + ".inf",
                  n % 2 ? "id=" + std::to_string(100 + n % 1900) + "\r\nname=Many\r\n" : "");
    Start();
    const int before = ItemSheet(*form)->controlCount();
    WriteFile("sys/items_zz.inf", "id=2000\r\nname=Last\r\n");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ItemSheet(*form)->controlCount() == before + 2; }, 20000));
    ExpectViewsBackedByTables(*form);
}

} // namespace
