// The window following a mod whose files are being changed under it, or
// whose folder goes: never a crash, and never a row shown that the tables
// no longer back.
#include <gtest/gtest.h>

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

#include <QTest>

#include "control_sheet.h"
#include "definitions.h"
#include "edit_loop.h"
#include "main_window.h"
#include "mod_folder.h"
#include "navigator.h"
#include "problems_panel.h"
#include "test_files.h"
#include "texts.h"
#include "tlabel.h"
#include "window_fixtures.h"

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
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->editLoop->modWatch() != nullptr; }));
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
        form->editLoop->reload();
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
            const ProblemsPanel *panel = form->editLoop->problemsPanel();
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
    form->editLoop->reload();
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 100);
    ExpectViewsBackedByTables(*form);
    ASSERT_NE(form->editLoop->problemsPanel(), nullptr);
    EXPECT_TRUE(form->editLoop->problemsPanel()->isVisible());
    ASSERT_EQ(form->editLoop->problemsPanel()->problems().size(), 1u);
    EXPECT_TRUE(form->editLoop->problemsPanel()->problems()[0].error);
}

// A line of the problems list in the user's language.
std::string Said(const std::string &english, const std::string &russian)
{
    return MessageLanguage() == "ru" ? russian : english;
}

std::vector<std::string> ListedLines(const TForm1 &form)
{
    std::vector<std::string> lines;
    if (const ProblemsPanel *panel = form.editLoop->problemsPanel())
        for (const ReportedProblem &problem : panel->problems())
            lines.push_back(problem.line);
    return lines;
}

bool ListOpen(const TForm1 &form)
{
    return form.editLoop->problemsPanel() && form.editLoop->problemsPanel()->isVisible();
}

// A definition file that became a FIFO is not read, and does not hold the
// reload up; its items go, and the list says why.
TEST_F(ReloadHostileTest, ListsADefinitionFileTurnedIntoAFifo)
{
    Start();
    fs::remove("sys/items.inf");
    MakeFifo("sys/items.inf");
    WriteFile("sys/items_b.inf", Items(2, " b"));
    form->editLoop->reload();
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 4);
    ExpectViewsBackedByTables(*form);
    EXPECT_FALSE(ListOpen(*form));
    form->editLoop->showProblems();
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
    form->editLoop->reload();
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

// Permissions do not bite root: run by the hostile.unprivileged tests.
TEST_F(ReloadHostileTest, ListsASysFolderMadeUnreadable)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root lists every folder";
    Start();
    ASSERT_EQ(chmod("sys", S_IWUSR | S_IXUSR), 0);
    form->editLoop->reload();
    chmod("sys", S_IRWXU);
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 100);
    ExpectViewsBackedByTables(*form);
    EXPECT_TRUE(ListOpen(*form));
    const std::string denied = std::strerror(EACCES);
    EXPECT_EQ(ListedLines(*form).at(0),
              Said("sys:0: error: cannot list the folder: " + denied,
                   "sys:0: ошибка: не удаётся прочитать список файлов папки: " + denied));

    // Readable again: the next reload is clean and the list closes.
    form->editLoop->reload();
    EXPECT_FALSE(ListOpen(*form));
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
