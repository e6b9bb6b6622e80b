#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

#include "definitions.h"
#include "edit_loop.h"
#include "main_window.h"
#include "mod_check.h"
#include "mod_folder.h"
#include "problems_panel.h"
#include "qt_picture_decoder.h"
#include "window_fixtures.h"
#include "window_parts.h"

namespace fs = std::filesystem;

namespace {

const std::string ItemFile = "sys/items_ошибки.inf";

// A mod with errors and warnings in two files, the problems list open by
// itself after the start's box, and an editor that records what it is
// given.
//   items_ошибки.inf:  3 an icon not found (warning), 6 "id=x" (error)
//   combinations.inf:  4 "req=99", no such item (warning), 5 a count
//                      without digits (error)
class ProblemsPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDefinitions();
        mod.Write(ItemFile, "id=1\r\nname=Stone\r\nicon=gfx\\gone.bmp\r\nid=2\r\nname=Branch\r\n"
                            "id=x\r\n");
        mod.Write("sys/combinations.inf",
                  "combi=start\r\nid=axe\r\ngen=2\r\nreq=99\r\nreq=1,x\r\ncombi=end\r\n");
        WriteRecordingEditor();
        qputenv("VISUAL", RecordingEditor().toUtf8());
        MessageBoxWatcher watcher;
        form = std::make_unique<TForm1>();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_EQ(watcher.boxes().size(), 1u) << "no box at start";
        ASSERT_NE(panel(), nullptr);
        ASSERT_TRUE(panel()->isVisible());
    }

    ProblemsPanel *panel() const { return WindowParts(*form).editLoop->problemsPanel(); }
    QListWidget *list() const { return panel()->list(); }
    static QString Absolute(const std::string &path)
    {
        return QDir::current().absoluteFilePath(QString::fromStdString(path));
    }
    // The line's place as "file:line error|warning".
    static std::string Described(const ReportedProblem &problem)
    {
        return problem.file + ":" + std::to_string(problem.lineNumber) +
               (problem.error ? " error" : " warning");
    }

    EditorVariables editorVariables;
    ModFolder mod;
    std::unique_ptr<TForm1> form;
};

TEST_F(ProblemsPanelTest, ErrorsComeFirstThenWarningsEachInFileAndLineOrder)
{
    std::vector<std::string> shown;
    for (const ReportedProblem &problem : panel()->problems())
        shown.push_back(Described(problem));
    const std::vector<std::string> expected = {
        ItemFile + ":6 error",
        "sys/combinations.inf:5 error",
        ItemFile + ":3 warning",
        "sys/combinations.inf:4 warning",
    };
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(list()->count(), int(expected.size()));
    for (int line = 0; line < list()->count(); ++line)
        EXPECT_EQ(list()->item(line)->text(),
                  QString::fromStdString(panel()->problems()[size_t(line)].line));
}

// Enter, a double-click and the context menu's "Open in editor" all start
// the editor at the problem's line of its file.
TEST_F(ProblemsPanelTest, ALineOpensItsFileAtItsLineInTheEditor)
{
    const std::pair<const char *, std::function<void(int)>> ways[] = {
        {"Enter",
         [this](int line) {
             list()->setCurrentRow(line);
             list()->setFocus();
             QTest::keyClick(list(), Qt::Key_Return);
         }},
        {"double-click",
         [this](int line) {
             const QRect rect = list()->visualItemRect(list()->item(line));
             // A view takes a double-click only on the line pressed first.
             QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
             QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
         }},
        {"Open in editor",
         [this](int line) {
             const std::unique_ptr<QMenu> menu(panel()->menuFor(line));
             FindMenuItem(menu.get(), Said("Открыть в редакторе", "Open in editor"))->trigger();
         }},
    };
    const struct {
        int line;
        QStringList arguments;
    } lines[] = {
        {0, {"+6", Absolute(ItemFile)}},
        {3, {"+4", Absolute("sys/combinations.inf")}},
    };
    for (const auto &[way, open] : ways)
        for (const auto &line : lines) {
            SCOPED_TRACE(std::string(way) + ", line " + std::to_string(line.line));
            MessageBoxWatcher watcher;
            open(line.line);
            EXPECT_EQ(RecordedArguments(), line.arguments);
            EXPECT_TRUE(watcher.boxes().empty());
        }
}

// What the list copies is what "kettrow --check" prints, line for line.
TEST_F(ProblemsPanelTest, CopyGivesTheLineAsTheCheckPrintsIt)
{
    std::ostringstream printed, errors;
    QtPictureDecoder pictures;
    RunModCheck({}, printed, errors, pictures);
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (int line = 0; line < list()->count(); ++line) {
        SCOPED_TRACE(line);
        clipboard->clear();
        const std::unique_ptr<QMenu> menu(panel()->menuFor(line));
        FindMenuItem(menu.get(), Said("Копировать", "Copy"))->trigger();
        const QString copied = clipboard->text();
        EXPECT_NE(printed.str().find(copied.toStdString() + "\n"), std::string::npos)
            << copied.toStdString() << " is not among\n"
            << printed.str();

        // Ctrl+C in the list: the line, not the view's row.
        clipboard->clear();
        list()->setCurrentRow(line);
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), copied);
    }
    EXPECT_TRUE(list()->item(0)->text().startsWith(QString::fromStdString(ItemFile + ":6: ")));
}

// Esc in the list, F8 again and the close button (reached with Tab) close
// it; the keys then go on in the view in front.
TEST_F(ProblemsPanelTest, EscF8AndTheCloseButtonCloseTheList)
{
    QAction *problems = WindowParts(*form).editLoop->problemsAction();
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"Esc", [this] { QTest::keyClick(list(), Qt::Key_Escape); }},
        {"F8", [this] { QTest::keyClick(list(), Qt::Key_F8); }},
        {"the close button",
         [this] {
             QTest::keyClick(list(), Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), panel()->closeButton());
             QTest::keyClick(panel()->closeButton(), Qt::Key_Space);
         }},
    };
    for (const auto &[way, close] : ways) {
        SCOPED_TRACE(way);
        if (!panel()->isVisible())
            QTest::keyClick(form.get(), Qt::Key_F8);
        ASSERT_TRUE(panel()->isVisible());
        EXPECT_TRUE(problems->isChecked());
        list()->setFocus();
        close();
        EXPECT_FALSE(panel()->isVisible());
        EXPECT_FALSE(problems->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), WindowParts(*form).ScrollBox1);
    }
    // F8 opens it again, with the focus in it.
    QTest::keyClick(form.get(), Qt::Key_F8);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), list());
}

// The sys folder gone: its line names no file, and there is nothing to open.
TEST_F(ProblemsPanelTest, ALineOfNoFileOpensNothing)
{
    fs::rename("sys", "sys-gone");
    QTest::keyClick(form.get(), Qt::Key_F5);
    ASSERT_EQ(panel()->problems().size(), 1u);
    EXPECT_TRUE(panel()->problems()[0].file.empty());
    const std::unique_ptr<QMenu> menu(panel()->menuFor(0));
    EXPECT_FALSE(
        FindMenuItem(menu.get(), Said("Открыть в редакторе", "Open in editor"))->isEnabled());
    EXPECT_TRUE(FindMenuItem(menu.get(), Said("Копировать", "Copy"))->isEnabled());
    MessageBoxWatcher watcher;
    list()->setCurrentRow(0);
    QTest::keyClick(list(), Qt::Key_Return);
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(QStringLiteral("arguments")));
    EXPECT_TRUE(watcher.boxes().empty());
    fs::rename("sys-gone", "sys");
}

} // namespace
