#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

#include "definitions.h"
#include "editor_process.h"
#include "main_window.h"
#include "mod_folder.h"
#include "navigator.h"
#include "row_actions.h"
#include "texts.h"
#include "window_fixtures.h"
#include "window_parts.h"

namespace {

const std::string CyrillicFile = "sys/items_камень и дерево.inf";
// Every character a shell would read otherwise; the name must reach the
// editor as it is.
const std::string HostileFile = "sys/items_x; $(touch pwned) `id` 'q' \"d\" -rf *.inf";

// The texts of a menu's items, separators left out, with whether each is
// enabled; a submenu's items follow its title, each after "> ".
QStringList Texts(const QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        texts << (action->isEnabled() ? QString() : QStringLiteral("(off) ")) + action->text();
        if (action->menu())
            for (const QString &text : Texts(action->menu()))
                texts << QStringLiteral("> ") + text;
    }
    return texts;
}

// A mod read as the program reads it, whose definitions lie in files with
// awkward names; an editor that writes the arguments it was given, one a
// line, beside itself.
//   item 1 "Камень" at items_камень и дерево.inf:1, item 2 "Ветка" at :5,
//   item 3 "Лист" at the hostile file's line 2;
//   combination 1 "axe" at combinations.inf:2: makes 2, needs 1 twice, kept
class RowActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDefinitions();
        mod.Write(CyrillicFile, Cp1251(QStringLiteral("id=1\r\nname=Камень\r\ninfo=Серый\tи "
                                                      "тяжёлый\r\n\r\nid=2\r\nname=Ветка\r\n")));
        mod.Write(HostileFile, Cp1251(QStringLiteral("\r\nid=3\r\nname=Лист\r\n")));
        mod.Write("sys/combinations.inf", "\r\ncombi=start\r\nid=axe\r\ngen=2\r\nreq=1,2,stay\r\n");
        WriteRecordingEditor();
        form = std::make_unique<TForm1>();
    }
    void TearDown() override { form.reset(); }

    std::unique_ptr<QMenu> MenuAt(QScrollArea *view, QPoint point) const
    {
        return std::unique_ptr<QMenu>(WindowParts(*form).navigator->menuAt(view, point));
    }
    static QString Editor() { return RecordingEditor(); }
    static QString Absolute(const std::string &path)
    {
        return QDir::current().absoluteFilePath(QString::fromStdString(path));
    }
    // What the editor was given, once it has run; empty when it never did.
    static QStringList EditorArguments() { return RecordedArguments(); }

    EditorVariables editorVariables;
    ModFolder mod;
    std::unique_ptr<TForm1> form;
};

TEST_F(RowActionsTest, MenusNameThePlaceOfTheRowAsTheCheckDoes)
{
    const QString open = Said("Открыть в редакторе", "Open in editor");
    const QString copy = Said("Копировать", "Copy");
    const QString find = Said("Найти…", "Find…");
    const QString problems = Said("Проблемы мода…", "Mod problems…");
    const QString itemDefinition =
        Said("Открыть определение предмета", "Open the item's definition");
    const QString cyrillic = QString::fromStdString(CyrillicFile);
    struct Case {
        const char *row;
        QScrollArea *view;
        QPoint point;
        QStringList texts;
    } cases[] = {
        {"item 2",
         WindowParts(*form).ScrollBox1,
         {300, 75},
         {QStringLiteral("(off) Ветка (id=2)"), Said("Как получить (1)", "How to get (1)"),
          QStringLiteral("> axe"), Said("(off) Где используется (0)", "(off) Where used (0)"),
          QStringLiteral("(off) ") + cyrillic + QStringLiteral(":5"), open, copy, find, problems}},
        {"item 3",
         WindowParts(*form).ScrollBox1,
         {300, 125},
         {QStringLiteral("(off) Лист (id=3)"),
          Said("(off) Как получить (0)", "(off) How to get (0)"),
          Said("(off) Где используется (0)", "(off) Where used (0)"),
          // A menu shows "&" doubled; this name has none.
          QStringLiteral("(off) ") + QString::fromStdString(HostileFile) + QStringLiteral(":2"),
          open, copy, find, problems}},
        {"combination 1, its label",
         WindowParts(*form).ScrollBox2,
         {20, 25},
         {QStringLiteral("(off) axe"), QStringLiteral("(off) sys/combinations.inf:2"), open, copy,
          find, problems}},
        // On an icon: the item's own place, and the line of the entry.
        {"combination 1, the icon of its product",
         WindowParts(*form).ScrollBox2,
         {170, 25},
         {QStringLiteral("(off) Ветка (id=2)"), Said("Показать предмет", "Show item"),
          QStringLiteral("(off) ") + cyrillic + QStringLiteral(":5"), itemDefinition,
          Said("Как получить (1)", "How to get (1)"), QStringLiteral("> axe"),
          Said("(off) Где используется (0)", "(off) Where used (0)"), QStringLiteral("(off) axe"),
          QStringLiteral("(off) sys/combinations.inf:4"), open, copy, find, problems}},
        {"combination 1, the icon of its requirement",
         WindowParts(*form).ScrollBox2,
         {320, 25},
         {QStringLiteral("(off) Камень (id=1)"), Said("Показать предмет", "Show item"),
          QStringLiteral("(off) ") + cyrillic + QStringLiteral(":1"), itemDefinition,
          Said("(off) Как получить (0)", "(off) How to get (0)"),
          Said("Где используется (1)", "Where used (1)"),
          Said("> axe (не расходуется)", "> axe (not used up)"), QStringLiteral("(off) axe"),
          QStringLiteral("(off) sys/combinations.inf:5"), open, copy, find, problems}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Texts(MenuAt(c.view, c.point).get()), c.texts);
    }
}

// The editor gets "+LINE" and the file's absolute path as arguments of their
// own, after what VISUAL or EDITOR holds, whatever the file's name.
TEST_F(RowActionsTest, OpenInEditorStartsTheModdersEditorAtTheLine)
{
    const QString open = Said("Открыть в редакторе", "Open in editor");
    const QString quoted = QStringLiteral("\"%1\"").arg(Editor());
    const struct {
        const char *how;
        const char *visual; // nullptr: unset
        QString editor;     // null: unset
        QPoint point;
        QStringList arguments;
    } cases[] = {
        {"VISUAL", "", QString(), {300, 75}, {"+5", Absolute(CyrillicFile)}},
        {"EDITOR, VISUAL unset", nullptr, quoted, {300, 25}, {"+1", Absolute(CyrillicFile)}},
        {"EDITOR, VISUAL blank", "  ", quoted, {300, 125}, {"+2", Absolute(HostileFile)}},
        {"VISUAL with arguments, over EDITOR",
         "-x \"a b\"",
         "/nonexistent/editor",
         {300, 125},
         {"-x", "a b", "+2", Absolute(HostileFile)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        if (!c.visual)
            qunsetenv("VISUAL");
        else if (*c.visual == '-' || *c.visual == '\0')
            qputenv("VISUAL", (quoted + u' ' + QString::fromUtf8(c.visual)).toUtf8());
        else
            qputenv("VISUAL", c.visual);
        if (c.editor.isNull())
            qunsetenv("EDITOR");
        else
            qputenv("EDITOR", c.editor.toUtf8());
        const auto menu = MenuAt(WindowParts(*form).ScrollBox1, c.point);
        MessageBoxWatcher watcher;
        FindMenuItem(menu.get(), open)->trigger();
        EXPECT_TRUE(watcher.boxes().empty())
            << (watcher.boxes().empty() ? std::string() : watcher.boxes()[0].text.toStdString());
        EXPECT_EQ(EditorArguments(), c.arguments);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));

    // In "Комбинации": the combination's start beside its icons, the line
    // of an icon's entry on it, and that icon's item's own definition.
    qputenv("VISUAL", quoted.toUtf8());
    const struct {
        const char *what;
        QPoint point;
        QString entry;
        QStringList arguments;
    } places[] = {
        {"the combination", {20, 25}, open, {"+2", Absolute("sys/combinations.inf")}},
        {"the product's line", {170, 25}, open, {"+4", Absolute("sys/combinations.inf")}},
        {"the requirement's line", {320, 25}, open, {"+5", Absolute("sys/combinations.inf")}},
        {"the product's item",
         {170, 25},
         Said("Открыть определение предмета", "Open the item's definition"),
         {"+5", Absolute(CyrillicFile)}},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.what);
        const auto menu = MenuAt(WindowParts(*form).ScrollBox2, place.point);
        FindMenuItem(menu.get(), place.entry)->trigger();
        EXPECT_EQ(EditorArguments(), place.arguments);
    }
}

// Without VISUAL and EDITOR the desktop is asked to open the file; the
// tests' platform has no desktop to open it, which the box says, naming the
// file and where to name an editor.
TEST_F(RowActionsTest, WithoutAnEditorTheDesktopIsAskedAndItsFailureReported)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    const auto menu = MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 75));
    MessageBoxWatcher watcher;
    FindMenuItem(menu.get(), Said("Открыть в редакторе", "Open in editor"))->trigger();
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].text,
              Said("Не удалось запустить приложение, чтобы открыть %1. Укажите нужный редактор "
                   "в переменной VISUAL или EDITOR.",
                   "No application could be started to open %1. Set VISUAL or EDITOR to the "
                   "editor of your choice.")
                  .arg(Absolute(CyrillicFile)));
}

TEST_F(RowActionsTest, AnEditorThatCannotStartIsReported)
{
    qputenv("VISUAL", "/nonexistent/editor --wait");
    const auto menu = MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 25));
    MessageBoxWatcher watcher;
    FindMenuItem(menu.get(), Said("Открыть в редакторе", "Open in editor"))->trigger();
    ASSERT_EQ(watcher.boxes().size(), 1u);
    const MessageBoxWatcher::Seen &box = watcher.boxes()[0];
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_TRUE(box.text.startsWith(Said("Не удалось запустить редактор /nonexistent/editor: ",
                                         "The editor /nonexistent/editor could not be started: ")))
        << box.text.toStdString();
    EXPECT_GT(box.text.size(), Said("Не удалось запустить редактор /nonexistent/editor: ",
                                    "The editor /nonexistent/editor could not be started: ")
                                   .size())
        << "no reason given";
}

// A program at bin/NAME in the mod folder that writes the arguments it was
// given, one a line, to "arguments" there, as editor.sh does.
void WriteRecorder(const ModFolder &mod, const std::string &name)
{
    const std::string out = (mod.Root() / "arguments").string();
    mod.Write("bin/" + name, "#!/bin/sh\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >'" +
                                 out +
                                 ".part'\n"
                                 "mv '" +
                                 out + ".part' '" + out + "'\n");
    QFile::setPermissions(QString::fromStdString((mod.Root() / "bin" / name).string()),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The environment variable as it was, put back at the end of the scope.
class SavedVariable {
public:
    explicit SavedVariable(const char *name)
        : name(name), value(qgetenv(name)), set(qEnvironmentVariableIsSet(name))
    {
    }
    ~SavedVariable()
    {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

private:
    const char *name;
    QByteArray value;
    bool set;
};

// Standard input and output made /dev/null, or a terminal of their own, for
// the scope: the program started from the desktop's menu, or in a terminal.
class StandardStreams {
public:
    explicit StandardStreams(bool terminal) : input(dup(STDIN_FILENO)), output(dup(STDOUT_FILENO))
    {
        if (terminal) {
            master = posix_openpt(O_RDWR | O_NOCTTY);
            grantpt(master);
            unlockpt(master);
            replacement = open(ptsname(master), O_RDWR | O_NOCTTY);
        } else {
            replacement = open("/dev/null", O_RDWR);
        }
        dup2(replacement, STDIN_FILENO);
        dup2(replacement, STDOUT_FILENO);
    }
    ~StandardStreams()
    {
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        for (int fd : {input, output, replacement, master})
            if (fd >= 0)
                close(fd);
    }

private:
    int input;
    int output;
    int master = -1;
    int replacement = -1;
};

// Terminal editors told from those with windows of their own: by the
// program's name, by the name of the program a link leads to, and by
// Emacs' and Vim's own options.
TEST_F(RowActionsTest, TerminalEditorsAreToldApart)
{
    WriteRecorder(mod, "nano");
    std::filesystem::create_symlink("nano", mod.Root() / "bin/my-editor");
    SavedVariable path("PATH");
    qputenv("PATH", QFile::encodeName(Absolute("bin")) + ':' + qgetenv("PATH"));
    const struct {
        QString program;
        QStringList arguments;
        bool terminal;
    } cases[] = {
        {"vim", {}, true},
        {"/usr/bin/vim", {"+3", "file"}, true},
        {"vim", {"-g"}, false},
        {"gvim", {}, false},
        {"nvim", {}, true},
        {"nano", {}, true},
        {"vi", {}, true},
        {"emacs", {}, false},
        {"emacs", {"-nw"}, true},
        {"emacs-nox", {}, true},
        {"emacsclient", {"-t"}, true},
        {"emacsclient", {"-c"}, false},
        {"gedit", {}, false},
        {"code", {"--wait"}, false},
        {"my-editor", {}, true},               // found on PATH, a link to nano
        {Absolute("bin/my-editor"), {}, true}, // named with its folder
        {Editor(), {}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsTerminalEditor({c.program, c.arguments}), c.terminal)
            << c.program.toStdString() << " " << c.arguments.join(u' ').toStdString();
}

// Started from the desktop, where it has no terminal, the program runs a
// terminal editor in the desktop's terminal emulator; in a terminal it runs
// it there, as it does an editor with windows of its own anywhere.
TEST_F(RowActionsTest, ATerminalEditorWithoutATerminalRunsInTheTerminalEmulator)
{
    WriteRecorder(mod, "vim");
    WriteRecorder(mod, "x-terminal-emulator");
    SavedVariable path("PATH");
    qputenv("PATH", QFile::encodeName(Absolute("bin")) + ':' + qgetenv("PATH"));
    const QString file = Absolute(CyrillicFile);
    const struct {
        const char *how;
        QByteArray visual;
        bool terminal;
        QStringList arguments;
    } cases[] = {
        {"vim, from the desktop", "vim", false, {"-e", "vim", "+1", file}},
        {"vim, in a terminal", "vim", true, {"+1", file}},
        {"an editor of windows, from the desktop",
         QFile::encodeName(Editor()),
         false,
         {"+1", file}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        qputenv("VISUAL", c.visual);
        const auto menu = MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 25));
        MessageBoxWatcher watcher;
        {
            StandardStreams streams(c.terminal);
            FindMenuItem(menu.get(), Said("Открыть в редакторе", "Open in editor"))->trigger();
        }
        EXPECT_TRUE(watcher.boxes().empty());
        EXPECT_EQ(EditorArguments(), c.arguments);
    }
}

// Without a terminal emulator, a terminal editor gives way to the desktop's
// application for text files: the tests' platform has none, which the box
// says.
TEST_F(RowActionsTest, ATerminalEditorWithoutAnyTerminalGivesWayToTheDesktop)
{
    WriteRecorder(mod, "vim");
    SavedVariable path("PATH");
    qputenv("PATH", QFile::encodeName(Absolute("bin")));
    qputenv("VISUAL", "vim");
    const auto menu = MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 25));
    MessageBoxWatcher watcher;
    {
        StandardStreams streams(false);
        FindMenuItem(menu.get(), Said("Открыть в редакторе", "Open in editor"))->trigger();
    }
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].text,
              Said("Не удалось запустить приложение, чтобы открыть %1. Укажите нужный редактор "
                   "в переменной VISUAL или EDITOR.",
                   "No application could be started to open %1. Set VISUAL or EDITOR to the "
                   "editor of your choice.")
                  .arg(Absolute(CyrillicFile)));
    EXPECT_FALSE(QFile::exists(QStringLiteral("arguments")));
}

// An editor that ends at once with a failure leaves the user with nothing
// but the box, which names the command and why; one that ends later, as
// the user closes it, says nothing.
TEST_F(RowActionsTest, AnEditorThatEndsAtOnceWithAFailureIsReported)
{
    const QString file = Absolute(CyrillicFile);
    const struct {
        const char *visual;
        QString russian;
        QString english;
    } cases[] = {
        {"sh -c \"exit 3\"",
         "Редактор sh -c \"exit 3\" +1 \"" + file + "\" сразу завершился: код возврата 3.",
         "The editor sh -c \"exit 3\" +1 \"" + file + "\" ended at once: exit status 3."},
        {"sh -c \"kill -TERM $$\"",
         "Редактор sh -c \"kill -TERM $$\" +1 \"" + file +
             "\" сразу завершился: сигнал 15: " + QString::fromLocal8Bit(strsignal(SIGTERM)) + ".",
         "The editor sh -c \"kill -TERM $$\" +1 \"" + file +
             "\" ended at once: signal 15: " + QString::fromLocal8Bit(strsignal(SIGTERM)) + "."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.visual);
        qputenv("VISUAL", c.visual);
        const auto menu = MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 25));
        MessageBoxWatcher watcher;
        FindMenuItem(menu.get(), Said("Открыть в редакторе", "Open in editor"))->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.boxes().empty(); }, QuickEnd));
        EXPECT_EQ(watcher.boxes()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(watcher.boxes()[0].text, MessageLanguage() == "ru" ? c.russian : c.english);
    }

    qputenv("VISUAL", "sh -c \"sleep 4; exit 1\"");
    const auto menu = MenuAt(WindowParts(*form).ScrollBox1, QPoint(300, 25));
    MessageBoxWatcher watcher;
    FindMenuItem(menu.get(), Said("Открыть в редакторе", "Open in editor"))->trigger();
    QTest::qWait(QuickEnd + 2000);
    EXPECT_TRUE(watcher.boxes().empty());
}

TEST_F(RowActionsTest, CopyPutsTheRowOnTheClipboardAsTabSeparatedText)
{
    const QString copy = Said("Копировать", "Copy");
    const struct {
        QScrollArea *view;
        QPoint point;
        QString text;
    } cases[] = {
        // A tab in a text would split its column.
        {WindowParts(*form).ScrollBox1, {300, 25}, QStringLiteral("1\tКамень\tСерый и тяжёлый")},
        {WindowParts(*form).ScrollBox1, {300, 75}, QStringLiteral("2\tВетка\t")},
        {WindowParts(*form).ScrollBox2,
         {170, 25},
         Said("axe\t1 × Ветка (id=2)\t2 × Камень (id=1) (не расходуется)",
              "axe\t1 × Ветка (id=2)\t2 × Камень (id=1) (not used up)")},
    };
    for (const auto &c : cases) {
        const auto menu = MenuAt(c.view, c.point);
        FindMenuItem(menu.get(), copy)->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
    }
}

} // namespace
