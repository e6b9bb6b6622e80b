#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolBar>

#include "control_sheet.h"
#include "definitions.h"
#include "edit_loop.h"
#include "find_and_keys.h"
#include "find_bar.h"
#include "main_window.h"
#include "mod_check.h"
#include "mod_folder.h"
#include "mod_watch.h"
#include "navigator.h"
#include "problems_panel.h"
#include "test_files.h"
#include "timage.h"
#include "tlabel.h"
#include "window_fixtures.h"
#include "window_parts.h"

namespace fs = std::filesystem;

namespace {

// Everything a view shows, control by control: what tells a reloaded
// window from a fresh start on the same files.
QStringList Shown(ControlSheet *sheet)
{
    QStringList shown;
    for (int i = 0; i < sheet->controlCount(); ++i) {
        const Control *control = sheet->control(i);
        const QRect place = control->geometry();
        QString line = QStringLiteral("%1,%2 %3x%4 ")
                           .arg(place.x())
                           .arg(place.y())
                           .arg(place.width())
                           .arg(place.height());
        if (const auto *label = control->as<TLabel>()) {
            line += QStringLiteral("label %1 %2").arg(label->text(), label->color().name());
        } else if (const auto *image = control->as<TImage>()) {
            const QImage picture = image->picture().toImage();
            line += QStringLiteral("image %1 %2x%3 %4")
                        .arg(image->toolTip())
                        .arg(picture.width())
                        .arg(picture.height())
                        .arg(qHashBits(picture.constBits(), size_t(picture.sizeInBytes())));
        }
        shown << line;
    }
    return shown;
}

std::string Lines(int count, const std::function<std::string(int)> &line)
{
    std::string text;
    for (int n = 1; n <= count; ++n)
        text += line(n);
    return text;
}

// A mod of `items` items (each its own icon in gfx/, sized by its id) and
// as many combinations, each making its item from item 1.
void WriteMod(const ModFolder &mod, int items, const std::string &extraName = "")
{
    for (int id = 1; id <= items; ++id)
        mod.Write("gfx/i" + std::to_string(id) + ".bmp",
                  BitmapBytes({8 + id % 20, 8}, id % 2 ? Qt::red : Qt::blue));
    mod.Write("sys/items.inf", Lines(items, [&](int id) {
                  return "id=" + std::to_string(id) + "\r\nname=Item " + std::to_string(id) +
                         extraName + "\r\ninfo=About " + std::to_string(id) + "\r\nicon=gfx\\i" +
                         std::to_string(id) + ".bmp\r\n";
              }));
    mod.Write("sys/combinations.inf", Lines(items, [](int n) {
                  return "combi=start\r\nid=c" + std::to_string(n) +
                         "\r\ngen=" + std::to_string(n) + ",2\r\nreq=1,1,stay\r\n";
              }));
}

// The window as the program runs it in a mod folder made for each test,
// shown, so that it follows the files.
class ReloadTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDefinitions(); }

    void Start()
    {
        MessageBoxWatcher watcher;
        form = std::make_unique<TForm1>();
        boxes = watcher.boxes();
        form->show();
        // The watches are set up once the window is painted.
        ASSERT_TRUE(QTest::qWaitFor([this] { return loop().modWatch() != nullptr; }, 5000));
        reloads = std::make_unique<QSignalSpy>(&loop(), &EditLoop::reloaded);
        settles = std::make_unique<QSignalSpy>(loop().modWatch(), &ModWatch::settled);
        // A change in the same tick of the file system's clock as the start
        // would look like none.
        QThread::msleep(20);
    }

    EditLoop &loop() const { return *WindowParts(*form).editLoop; }

    // Waits for the next reload, and for the view behind, whose rows a
    // clean reload makes once the window is painted again; its outcome.
    bool Reloaded()
    {
        const qsizetype before = reloads->size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return reloads->size() > before; }, 10000))
            << "no reload";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !ItemSheet(*form)->hasPendingRows() &&
                       !CombinationSheet(*form)->hasPendingRows();
            },
            5000))
            << "the view behind was not built after the repaint";
        return reloads->size() > before && reloads->constLast().at(0).toBool();
    }

    // The watch saw the changes made since the start and they settled, yet
    // no reload comes within a few quiet times more.
    void ExpectNoReload()
    {
        const qsizetype before = reloads->size();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !settles->isEmpty(); }, 5000))
            << "the watch never saw the changes";
        QTest::qWait(ModWatch::QuietTime * 3);
        EXPECT_EQ(reloads->size(), before);
    }

    bool ProblemsShown() const
    {
        return loop().problemsPanel() && loop().problemsPanel()->isVisible();
    }
    QStringList ProblemLines() const
    {
        QStringList lines;
        for (const ReportedProblem &problem : loop().problemsPanel()->problems())
            lines << QString::fromStdString(problem.line);
        return lines;
    }

    // Both views, then the same of a fresh start on the files as they are.
    std::pair<QStringList, QStringList> ShownNowAndAtAFreshStart()
    {
        const QStringList now = Shown(ItemSheet(*form)) + Shown(CombinationSheet(*form));
        reloads.reset();
        settles.reset();
        form.reset();
        ResetDefinitions();
        MessageBoxWatcher watcher;
        TForm1 fresh;
        return {now, Shown(ItemSheet(fresh)) + Shown(CombinationSheet(fresh))};
    }

    ModFolder mod;
    std::unique_ptr<TForm1> form;
    std::vector<MessageBoxWatcher::Seen> boxes;
    std::unique_ptr<QSignalSpy> reloads;
    std::unique_ptr<QSignalSpy> settles;
};

struct SaveCase {
    const char *name;
    std::function<void(const ModFolder &)> save;
    QString firstName; // the first item's name afterwards
    int itemRows;
};

void PrintTo(const SaveCase &saveCase, std::ostream *out)
{
    *out << saveCase.name;
}

const std::string Renamed = "id=1\r\nname=Renamed\r\nicon=gfx\\i1.bmp\r\n"
                            "id=2\r\nname=Item 2\r\nicon=gfx\\i2.bmp\r\n";

class EditorSaveTest : public ReloadTest, public ::testing::WithParamInterface<SaveCase> {};

// Each way an editor saves, or a modder changes the files, is followed by
// one reload that shows what a fresh start would.
TEST_P(EditorSaveTest, IsFollowedByOneReloadAsAFreshStart)
{
    WriteMod(mod, 3);
    Start();
    GetParam().save(mod);
    EXPECT_TRUE(Reloaded());
    ExpectNoReload();
    EXPECT_FALSE(ProblemsShown());
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 2 * GetParam().itemRows);
    if (GetParam().itemRows > 0) {
        const QString first = LabelAt(ItemSheet(*form), 0)->text();
        EXPECT_TRUE(first.contains(GetParam().firstName)) << first.toStdString();
    }
    const auto [now, fresh] = ShownNowAndAtAFreshStart();
    EXPECT_EQ(now, fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EditorSaveTest,
    ::testing::Values(SaveCase{"in place",
                               [](const ModFolder &) {
                                   // Truncated and written again, as most editors save.
                                   std::FILE *file = std::fopen("sys/items.inf", "r+");
                                   ASSERT_NE(file, nullptr);
                                   ASSERT_EQ(ftruncate(fileno(file), 0), 0);
                                   std::fputs(Renamed.c_str(), file);
                                   std::fclose(file);
                               },
                               QStringLiteral("Renamed"), 2},
                      SaveCase{"temporary file renamed over it",
                               [](const ModFolder &mod) {
                                   mod.Write("sys/.items.inf.swp", Renamed);
                                   fs::rename("sys/.items.inf.swp", "sys/items.inf");
                               },
                               QStringLiteral("Renamed"), 2},
                      SaveCase{"deleted and created",
                               [](const ModFolder &mod) {
                                   fs::remove("sys/items.inf");
                                   // Within the burst, as an editor's save.
                                   QThread::msleep(5);
                                   mod.Write("sys/items.inf", Renamed);
                               },
                               QStringLiteral("Renamed"), 2},
                      SaveCase{"a file added",
                               [](const ModFolder &mod) {
                                   mod.Write("sys/items_more.inf", "id=9\r\nname=Added\r\n");
                               },
                               QStringLiteral("Item 1"), 4},
                      SaveCase{"a file removed",
                               [](const ModFolder &) { fs::remove("sys/items.inf"); }, QString(),
                               0},
                      SaveCase{"a thousand writes in a burst",
                               [](const ModFolder &mod) {
                                   for (int i = 0; i < 1000; ++i)
                                       mod.Write("sys/items.inf",
                                                 i % 2 ? Renamed : Renamed + "id=3\r\n");
                               },
                               QStringLiteral("Renamed"), 2}),
    [](const auto &info) {
        std::string name = info.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(ReloadTest, AChangedIconIsReadAgain)
{
    WriteMod(mod, 2);
    Start();
    mod.Write("gfx/i2.bmp", BitmapBytes({40, 30}, Qt::green));
    EXPECT_TRUE(Reloaded());
    EXPECT_EQ(ImageAt(ItemSheet(*form), 3)->picture().size(), QSize(40, 30));
    const auto [now, fresh] = ShownNowAndAtAFreshStart();
    EXPECT_EQ(now, fresh);
}

// Only the icons whose files changed are decoded again: the others are the
// very pictures shown before.
TEST_F(ReloadTest, UnchangedIconsAreNotDecodedAgain)
{
    WriteMod(mod, 2);
    Start();
    const qint64 unchanged = ImageAt(ItemSheet(*form), 1)->picture().cacheKey();
    const qint64 changed = ImageAt(ItemSheet(*form), 3)->picture().cacheKey();
    mod.Write("gfx/i2.bmp", BitmapBytes({40, 30}, Qt::green));
    EXPECT_TRUE(Reloaded());
    EXPECT_EQ(ImageAt(ItemSheet(*form), 1)->picture().cacheKey(), unchanged);
    EXPECT_NE(ImageAt(ItemSheet(*form), 3)->picture().cacheKey(), changed);
    EXPECT_EQ(ImageAt(ItemSheet(*form), 3)->picture().size(), QSize(40, 30));
}

// Editors' swap files, backups and other folders change often while the
// views' files do not.
TEST_F(ReloadTest, ChangesOutsideTheViewsFilesReadNothing)
{
    WriteMod(mod, 2);
    Start();
    mod.Write("sys/.items.inf.swp", "swap");
    mod.Write("sys/items.inf~", "backup");
    mod.Write("gfx/unused.bmp", BitmapBytes({8, 8}, Qt::red));
    mod.Write("readme.txt", "notes");
    ExpectNoReload();
}

TEST_F(ReloadTest, F5ReloadsAtOnce)
{
    WriteMod(mod, 2);
    Start();
    ItemSheet(*form)->setMark(QRect(0, 0, 10, 10));
    QTest::keyClick(form.get(), Qt::Key_F5);
    ASSERT_EQ(reloads->size(), 1);
    EXPECT_TRUE(reloads->at(0).at(0).toBool());
    // A jump's mark goes with the old rows.
    EXPECT_TRUE(ItemSheet(*form)->mark().isNull());
    QTest::keyClick(form.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(reloads->size(), 2);
}

// F5 says briefly what it did, over the view and moving nothing: that it
// read the files, or that nothing had changed; an error says it in the
// problems list instead.
TEST_F(ReloadTest, F5SaysBrieflyWhatItDid)
{
    WriteMod(mod, 3);
    Start();
    EXPECT_EQ(loop().notice(), nullptr);
    const QRect tabs = WindowParts(*form).PageControl1->geometry();
    const struct {
        const char *change;
        std::function<void()> make;
        QString said; // "": no notice
    } cases[] = {
        {"none", [] {},
         Said("Ничего не изменилось: файлы такие же, как прочитанные",
              "Nothing changed: the files are as read")},
        {"an item renamed", [this] { WriteMod(mod, 3, " renamed"); },
         Said("Файлы прочитаны заново", "The files were read again")},
        {"an error", [this] { mod.Write("sys/items.inf", "id=x\r\n"); }, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        QTest::keyClick(form.get(), Qt::Key_F5);
        QLabel *notice = loop().notice();
        if (c.said.isEmpty()) {
            EXPECT_TRUE(!notice || !notice->isVisible());
            continue;
        }
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), c.said);
        EXPECT_EQ(WindowParts(*form).PageControl1->geometry(), tabs);
        EXPECT_TRUE(WindowParts(*form).ScrollBox1->geometry().contains(
            WindowParts(*form).ScrollBox1->mapFrom(form.get(), notice->geometry().center())));
        // Gone after a moment.
        EXPECT_TRUE(QTest::qWaitFor([notice] { return !notice->isVisible(); },
                                    EditLoop::NoticeTime + 3000));
    }
}

// The same rows at the top of each view, the tab, the focus and the find
// bar with its text are where they were; rows gone give their place to the
// nearest.
TEST_F(ReloadTest, EachViewKeepsItsPlace)
{
    WriteMod(mod, 60);
    Start();
    WindowParts(*form).PageControl1->setCurrentWidget(WindowParts(*form).TabSheet2);
    WindowParts(*form).findAndKeys->openFind();
    WindowParts(*form).findAndKeys->findBar()->field()->setText(QStringLiteral("c5"));
    ASSERT_FALSE(CombinationSheet(*form)->mark().isNull());
    WindowParts(*form).ScrollBox2->verticalScrollBar()->setValue(30 * 60 + 4); // combination "c31"
    WindowParts(*form).PageControl1->setCurrentWidget(WindowParts(*form).TabSheet1);
    WindowParts(*form).ScrollBox1->verticalScrollBar()->setValue(20 * 50 + 7); // item 21
    WindowParts(*form).PageControl1->setCurrentWidget(WindowParts(*form).TabSheet2);
    WindowParts(*form).findAndKeys->findBar()->field()->setFocus();

    // Items 2 to 10 and the combinations before c31 go: item 21 and c31
    // move up.
    std::string items = "id=1\r\nname=Item 1\r\n";
    for (int id = 11; id <= 60; ++id)
        items += "id=" + std::to_string(id) + "\r\nname=Item " + std::to_string(id) + "\r\n";
    mod.Write("sys/items.inf", items);
    mod.Write("sys/combinations.inf", Lines(60, [](int n) {
                  return n < 20 ? std::string()
                                : "combi=start\r\nid=c" + std::to_string(n) + "\r\n";
              }));
    ASSERT_TRUE(Reloaded());

    EXPECT_EQ(WindowParts(*form).ScrollBox1->verticalScrollBar()->value(), 11 * 50 + 7);
    EXPECT_EQ(WindowParts(*form).ScrollBox2->verticalScrollBar()->value(), 11 * 60 + 4);
    EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet2);
    ASSERT_TRUE(WindowParts(*form).findAndKeys->findArea()->isVisible());
    EXPECT_EQ(WindowParts(*form).findAndKeys->findBar()->text(), QStringLiteral("c5"));
    EXPECT_EQ(QApplication::focusWidget(), WindowParts(*form).findAndKeys->findBar()->field());
    EXPECT_TRUE(CombinationSheet(*form)->mark().isNull());
    // Find goes on in the new rows.
    QTest::keyClick(WindowParts(*form).findAndKeys->findBar()->field(), Qt::Key_Return);
    EXPECT_FALSE(CombinationSheet(*form)->mark().isNull());

    // Item 21 gone too: the next one, 22, is at the top.
    items = "id=1\r\nname=Item 1\r\n";
    for (int id = 22; id <= 60; ++id)
        items += "id=" + std::to_string(id) + "\r\nname=Item " + std::to_string(id) + "\r\n";
    WindowParts(*form).ScrollBox1->verticalScrollBar()->setValue(11 * 50 + 7);
    mod.Write("sys/items.inf", items);
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(WindowParts(*form).ScrollBox1->verticalScrollBar()->value(), 1 * 50);
}

// The keyboard's current row stays on its item, outlined; gone, the next
// item takes its place.
TEST_F(ReloadTest, TheCurrentRowStaysOnItsItem)
{
    WriteMod(mod, 10);
    Start();
    QApplication::setActiveWindow(form.get());
    WindowParts(*form).ScrollBox1->setFocus();
    for (int key = 0; key < 4; ++key) // the first key chooses the first row
        QTest::keyClick(WindowParts(*form).ScrollBox1, Qt::Key_Down);
    ASSERT_EQ(WindowParts(*form).navigator->currentRow(WindowParts(*form).ScrollBox1), 3); // item 4

    std::string items;
    for (int id : {3, 4, 5, 6})
        items += "id=" + std::to_string(id) + "\r\nname=Item " + std::to_string(id) + "\r\n";
    mod.Write("sys/items.inf", items);
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(WindowParts(*form).navigator->currentRow(WindowParts(*form).ScrollBox1), 1);
    EXPECT_EQ(QApplication::focusWidget(), WindowParts(*form).ScrollBox1);
    EXPECT_EQ(ItemSheet(*form)->focusRow(), QRect(0, 50, ItemSheet(*form)->width(), 50));

    mod.Write("sys/items.inf", "id=3\r\nname=Item 3\r\nid=6\r\nname=Item 6\r\n");
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(WindowParts(*form).navigator->currentRow(WindowParts(*form).ScrollBox1), 1); // item 6
}

// An error made keeps the rows shown and opens the list; mended, the list
// closes by itself and the rows are the files' again.
TEST_F(ReloadTest, AnErrorKeepsTheRowsUntilMended)
{
    WriteMod(mod, 30);
    Start();
    const QStringList before = Shown(ItemSheet(*form)) + Shown(CombinationSheet(*form));
    WindowParts(*form).PageControl1->setCurrentWidget(WindowParts(*form).TabSheet2);
    WindowParts(*form).ScrollBox2->verticalScrollBar()->setValue(130);
    WindowParts(*form).PageControl1->setCurrentWidget(WindowParts(*form).TabSheet1);
    WindowParts(*form).ScrollBox1->verticalScrollBar()->setValue(120);

    mod.Write("sys/items.inf",
              "id=1\r\nname=Changed\r\nid=x\r\n"); // readers cannot read "x"
    EXPECT_FALSE(Reloaded());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Shown(ItemSheet(*form)) + Shown(CombinationSheet(*form)), before);
    ASSERT_TRUE(ProblemsShown());
    // The combinations' items 2 to 30 are gone too: warnings.
    ASSERT_EQ(ProblemLines().size(), 30);
    EXPECT_EQ(ProblemLines()[0], Said("sys/items.inf:3: ошибка: id предмета: «x» — не число",
                                      "sys/items.inf:3: error: item id: 'x' is not a number"));
    // What the rows show stays usable: menus, find.
    EXPECT_EQ(WindowParts(*form).navigator->itemAt(QPoint(300, 25)), 1);
    EXPECT_EQ(WindowParts(*form).ScrollBox1->verticalScrollBar()->value(), 120);
    EXPECT_EQ(WindowParts(*form).ScrollBox2->verticalScrollBar()->value(), 130);

    WriteMod(mod, 2, " mended");
    EXPECT_TRUE(Reloaded());
    EXPECT_FALSE(ProblemsShown());
    const auto [now, fresh] = ShownNowAndAtAFreshStart();
    EXPECT_EQ(now, fresh);
}

TEST_F(ReloadTest, ABrokenIconIsAnErrorToo)
{
    WriteMod(mod, 2);
    Start();
    mod.Write("gfx/i2.bmp", "not a bitmap");
    EXPECT_FALSE(Reloaded());
    ASSERT_TRUE(ProblemsShown());
    EXPECT_EQ(ProblemLines().size(), 1);
    EXPECT_TRUE(ProblemLines()[0].startsWith(QStringLiteral("sys/items.inf:8: ")))
        << ProblemLines()[0].toStdString();
    EXPECT_EQ(ImageAt(ItemSheet(*form), 3)->picture().size(), QSize(10, 8));
}

// A list the modder opened stays open, brought up to date.
TEST_F(ReloadTest, AListOpenedByHandStaysOpen)
{
    WriteMod(mod, 2);
    mod.Write("sys/items_more.inf", "id=5\r\nname=No icon\r\nicon=gfx\\missing.bmp\r\n");
    Start();
    EXPECT_FALSE(ProblemsShown());
    QTest::keyClick(form.get(), Qt::Key_F8);
    ASSERT_TRUE(ProblemsShown());
    EXPECT_EQ(ProblemLines(),
              QStringList{Said(
                  "sys/items_more.inf:3: предупреждение: файл иконки не найден: gfx\\missing.bmp",
                  "sys/items_more.inf:3: warning: icon file not found: gfx\\missing.bmp")});
    fs::remove("sys/items_more.inf");
    EXPECT_TRUE(Reloaded());
    ASSERT_TRUE(ProblemsShown());
    EXPECT_EQ(loop().problemsPanel()->list()->count(), 1);
    EXPECT_EQ(loop().problemsPanel()->list()->item(0)->text(),
              Said("Проблем не найдено", "No problems found"));
}

// The sys folder gone (the mod folder deleted or moved away, a branch
// switched) keeps the views and says why; the mod folder itself renamed
// changes nothing, since the window reads through its working directory.
TEST_F(ReloadTest, TheModFolderMovedOrItsSysFolderGone)
{
    WriteMod(mod, 2);
    Start();
    const QStringList before = Shown(ItemSheet(*form));
    const fs::path moved = mod.Root().string() + "-moved";
    fs::rename(mod.Root(), moved);
    WriteFile("sys/items.inf", Renamed + "id=3\r\nname=Third\r\n");
    EXPECT_TRUE(Reloaded());
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 6);

    fs::rename("sys", "sys-old");
    EXPECT_FALSE(Reloaded());
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 6);
    ASSERT_TRUE(ProblemsShown());
    EXPECT_EQ(ProblemLines(),
              QStringList{Said(".: ошибка: в папке нет папки sys: это не папка мода",
                               ".: error: holds no sys folder, so it is no mod folder")});
    fs::rename("sys-old", "sys");
    EXPECT_TRUE(Reloaded());
    EXPECT_FALSE(ProblemsShown());
    fs::rename(moved, mod.Root());
}

// The box of the start comes first, as ever; the list follows it with
// every problem, and a clean reload closes it.
TEST_F(ReloadTest, AStartWithAnErrorShowsTheBoxThenTheList)
{
    WriteMod(mod, 3);
    mod.Write("sys/combinations_z.inf", "combi=start\r\nid=bad\r\nreq=x\r\n");
    Start();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("'' is not a valid integer value."));
    // What the start built before the error: every item, no combination.
    EXPECT_EQ(ItemSheet(*form)->controlCount(), 6);
    EXPECT_EQ(CombinationSheet(*form)->controlCount(), 0);
    ASSERT_TRUE(ProblemsShown());
    EXPECT_TRUE(ProblemLines().contains(
        Said("sys/combinations_z.inf:3: ошибка: id предмета в req=: в «x» нет цифр",
             "sys/combinations_z.inf:3: error: item id in req=: 'x' has no digits")))
        << ProblemLines().join(u'\n').toStdString();

    fs::remove("sys/combinations_z.inf");
    EXPECT_TRUE(Reloaded());
    EXPECT_FALSE(ProblemsShown());
    EXPECT_EQ(CombinationSheet(*form)->controlCount(), 3 * 5);
}

TEST_F(ReloadTest, ACleanStartShowsNoList)
{
    WriteMod(mod, 2);
    Start();
    EXPECT_EQ(loop().problemsPanel(), nullptr);
}

// Choosing a problem shows its row: an item's, or a combination's on its
// tab; one of a row that does not exist shows nothing.
TEST_F(ReloadTest, ChoosingAProblemShowsItsRow)
{
    WriteMod(mod, 30);
    mod.Write("sys/items_z.inf", "id=31\r\nname=Item 31\r\nicon=gfx\\gone.bmp\r\n");
    mod.Write("sys/combinations_z.inf", "combi=start\r\nid=last\r\ngen=99\r\nreq=1\r\n");
    // Enter opens the line in the editor too: one that does nothing.
    EditorVariables editor;
    qputenv("VISUAL", "true");
    Start();
    QTest::keyClick(form.get(), Qt::Key_F8);
    ASSERT_TRUE(ProblemsShown());
    QListWidget *list = loop().problemsPanel()->list();
    EXPECT_EQ(QApplication::focusWidget(), list);
    ASSERT_EQ(list->count(), 2) << ProblemLines().join(u'\n').toStdString();

    list->setCurrentRow(1); // the combinations' file comes last
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet2);
    EXPECT_EQ(CombinationSheet(*form)->mark().top(), 30 * 60);

    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(WindowParts(*form).PageControl1->currentWidget(), WindowParts(*form).TabSheet1);
    EXPECT_EQ(ItemSheet(*form)->mark().top(), 30 * 50);
    EXPECT_TRUE(CombinationSheet(*form)->mark().isNull());
    EXPECT_EQ(QApplication::focusWidget(), list);
}

} // namespace
