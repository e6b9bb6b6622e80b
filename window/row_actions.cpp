/*
 * Helpers behind a row's context menu. They look up definition places in definitionPlaces,
 * returning none for unknown or out-of-range rows, write item and combination rows as
 * tab-separated text, and open a file at a line in the user's editor. Opening builds a command
 * from VISUAL or EDITOR and falls back to the desktop's handler when neither is set. When the
 * program has no terminal, a terminal editor that exists is wrapped in x-terminal-emulator, or the
 * file goes to the desktop when there is no emulator. The command then starts through
 * StartOnItsOwn, with a warning box for a failed start or an early end.
 */
#include "row_actions.h"

#include <algorithm>

#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "definitions.h"
#include "editor_process.h"
#include "navigator.h"
#include "translation.h"
#include "windows1251.h"
#include "windows_names.h"

namespace {

std::optional<LinePlace> Known(const std::vector<LinePlace> &places, size_t index)
{
    if (index >= places.size() || places[index].line == 0 ||
        places[index].file >= definitionPlaces.files.size())
        return std::nullopt;
    return places[index];
}

// A field of a tab-separated line: a tab inside it would split it.
QString Field(QString text)
{
    // The text is taken by value, so the replacement never touches the caller's string.
    return text.replace(u'\t', u' ');
}

QString Entries(const items (&entries)[EntryPositions], const int32_t (&counts)[EntryPositions],
                bool requirements)
{
    QStringList shown;
    // Positions are read from 1 on; an entry whose id is 0 is empty and is skipped.
    for (int p = 1; p < EntryPositions; ++p) {
        if (entries[p].id == 0)
            continue;
        // A count of 2 gives "2 × " followed by the item's caption, with its tabs turned into
        // spaces.
        QString text = QStringLiteral("%1 × %2").arg(counts[p]).arg(
            Field(Navigator::ItemCaption(entries[p].id)));
        // The note is added only for requirements whose mark is 1.
        if (requirements && entries[p].marked == 1)
            text += Translated("Navigator", " (not used up)");
        shown << text;
    }
    return shown.join(QStringLiteral("; "));
}

void Warn(QWidget *parent, const QString &text)
{
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
}

} // namespace

std::optional<LinePlace> ItemPlace(int32_t id)
{
    // A negative id is rejected before it is converted to size_t.
    return id < 0 ? std::nullopt : Known(definitionPlaces.items, size_t(id));
}

std::optional<LinePlace> CombinationPlace(int n)
{
    return n < 0 ? std::nullopt : Known(definitionPlaces.combinations, size_t(n));
}

std::optional<LinePlace> EntryPlace(int n, bool requirement, int position)
{
    // Both n and position are checked before either is used as an index.
    if (n < 0 || size_t(n) >= definitionPlaces.entries.size() || position < 0 ||
        position >= EntryPositions)
        return std::nullopt;
    const EntryPlaces &entries = definitionPlaces.entries[size_t(n)];
    const LinePlace &place =
        (requirement ? entries.requirements : entries.products)[size_t(position)];
    if (place.line == 0 || place.file >= definitionPlaces.files.size())
        return std::nullopt;
    return place;
}

QString PlaceText(const LinePlace &place)
{
    return QString::fromStdString(ReadablePath(definitionPlaces.files[place.file])) + u':' +
           QString::number(place.line);
}

QString ItemRowText(int32_t id)
{
    // itemTable is indexed without a check, so id must name an existing row.
    const items &item = itemTable[id];
    return QString::number(id) + u'\t' + Field(FromWindows1251(item.name)) + u'\t' +
           Field(FromWindows1251(item.info));
}

QString CombinationRowText(int n)
{
    const combis &combination = combiTable[n];
    return Field(FromWindows1251(combination.id)) + u'\t' +
           Entries(combination.gen, combination.genCount, false) + u'\t' +
           Entries(combination.req, combination.reqCount, true);
}

std::optional<EditorCommand> EditorFor(const QString &absolutePath, size_t line)
{
    // VISUAL is tried first; an unset or blank variable splits into no words and falls through to
    // the next.
    for (const char *variable : {"VISUAL", "EDITOR"}) {
        QStringList words = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (words.isEmpty())
            continue;
        EditorCommand command;
        command.program = words.takeFirst();
        command.arguments = words;
        command.arguments << QStringLiteral("+%1").arg(line) << absolutePath;
        return command;
    }
    return std::nullopt;
}

bool IsTerminalEditor(const EditorCommand &editor)
{
    static const QStringList terminalEditors = {
        QStringLiteral("vi"),
        QStringLiteral("vim"),
        QStringLiteral("vim.basic"),
        QStringLiteral("vim.tiny"),
        QStringLiteral("vim.nox"),
        QStringLiteral("rvim"),
        QStringLiteral("view"),
        QStringLiteral("nvim"),
        QStringLiteral("nano"),
        QStringLiteral("rnano"),
        QStringLiteral("pico"),
        QStringLiteral("micro"),
        QStringLiteral("joe"),
        QStringLiteral("jmacs"),
        QStringLiteral("jpico"),
        QStringLiteral("jstar"),
        QStringLiteral("rjoe"),
        QStringLiteral("ne"),
        QStringLiteral("mcedit"),
        QStringLiteral("jed"),
        QStringLiteral("mg"),
        QStringLiteral("zile"),
        QStringLiteral("kak"),
        QStringLiteral("hx"),
        QStringLiteral("vis"),
        QStringLiteral("nvi"),
        QStringLiteral("elvis"),
        QStringLiteral("ed"),
        QStringLiteral("ex"),
        QStringLiteral("editor"),
        QStringLiteral("sensible-editor"),
    };
    // The name as given, and the name of the program its links lead to.
    QStringList names{QFileInfo(editor.program).fileName()};
    // A program with a slash is a path and is used as it is; otherwise it is looked up on PATH. A
    // program that cannot be found yields no canonical target, so only the given name is tested.
    const QString found = editor.program.contains(u'/')
                              ? editor.program
                              : QStandardPaths::findExecutable(editor.program);
    if (const QString target = QFileInfo(found).canonicalFilePath(); !target.isEmpty())
        names << QFileInfo(target).fileName();
    for (const QString &name : names) {
        // The first emacs-like name decides the result; it counts as a terminal editor only as a
        // "-nox" build or when given a terminal flag.
        if (name.startsWith(QStringLiteral("emacs")))
            return name.endsWith(QStringLiteral("-nox")) ||
                   std::any_of(editor.arguments.begin(), editor.arguments.end(),
                               [](const QString &a) {
                                   return a == QStringLiteral("-nw") || a == QStringLiteral("-t") ||
                                          a == QStringLiteral("--tty") ||
                                          a == QStringLiteral("--no-window-system");
                               });
        // Vim given -g opens its own window.
        if (name.startsWith(QStringLiteral("vim")) &&
            editor.arguments.contains(QStringLiteral("-g")))
            return false;
    }
    return std::any_of(names.begin(), names.end(),
                       [](const QString &name) { return terminalEditors.contains(name); });
}

bool HasTerminal()
{
    // Both standard input and standard output must be terminals.
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

EditorCommand InTerminal(const EditorCommand &editor)
{
    EditorCommand terminal;
    terminal.program = QStringLiteral("x-terminal-emulator");
    // After -e come the program and its arguments, each as its own word.
    terminal.arguments << QStringLiteral("-e") << editor.program << editor.arguments;
    return terminal;
}

namespace {

// A command as a shell would take it back: words with a space, a quote or
// nothing in them quoted.
QString CommandText(const EditorCommand &command)
{
    QStringList words{command.program};
    words << command.arguments;
    for (QString &word : words)
        if (word.isEmpty() || word.contains(u' ') || word.contains(u'"') || word.contains(u'\''))
            word = u'"' + QString(word).replace(u'"', QStringLiteral("\\\"")) + u'"';
    return words.join(u' ');
}

bool OpenWithDesktop(const QString &path, QWidget *parent)
{
    // openUrl returns false when no application could be started for the file.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    Warn(parent, Translated("RowActions", "No application could be started to open %1. Set "
                                          "VISUAL or EDITOR to the editor of your choice.")
                     .arg(path));
    return false;
}

} // namespace

void OpenInEditor(const LinePlace &place, QWidget *parent)
{
    // place.file must be within files, as Known and EntryPlace ensure.
    OpenInEditor(definitionPlaces.files[place.file], place.line, parent);
}

void OpenInEditor(const std::string &file, size_t line, QWidget *parent)
{
    // decodeName turns the on-disk bytes into a QString; a relative path is resolved against the
    // current folder.
    const QString path = QDir::current().absoluteFilePath(QFile::decodeName(file.c_str()));
    std::optional<EditorCommand> editor = EditorFor(path, std::max<size_t>(line, 1));
    if (!editor) {
        OpenWithDesktop(path, parent);
        return;
    }
    // Started from the desktop the program has no terminal, and a terminal
    // editor started so would write to nowhere and end. An editor that is
    // not there is started all the same, to be reported.
    const bool there = editor->program.contains(u'/')
                           ? QFileInfo(editor->program).isExecutable()
                           : !QStandardPaths::findExecutable(editor->program).isEmpty();
    if (there && !HasTerminal() && IsTerminalEditor(*editor)) {
        // Without an emulator, the desktop's handler opens the file instead.
        if (QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator")).isEmpty()) {
            OpenWithDesktop(path, parent);
            return;
        }
        editor = InTerminal(*editor);
    }
    const QString command = CommandText(*editor);
    // The QPointer turns null if the parent is destroyed before the callback runs, so the late
    // warning gets no parent instead of a dangling one.
    const QPointer<QWidget> over(parent);
    const QString failure =
        StartOnItsOwn(editor->program, editor->arguments, [command, over](const QString &why) {
            Warn(over,
                 Translated("RowActions", "The editor %1 ended at once: %2.").arg(command, why));
        });
    // A non-empty result is the reason the editor could not be started; an early end is reported
    // by the callback instead.
    if (!failure.isEmpty())
        Warn(parent, Translated("RowActions", "The editor %1 could not be started: %2")
                         .arg(editor->program, failure));
}
