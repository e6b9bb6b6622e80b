#pragma once

// What the context menu offers for a row besides moving about: the place of
// the row's definition, that place opened in the modder's editor, and the
// row as text to paste elsewhere.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <QString>
#include <QStringList>

#include "definition_places.h"

class QWidget;

// Where the readers found item `id`'s last "id=" line, or combination `n`'s
// "combi=start" line; none when they noted no place (rows put in the tables
// by other means).
std::optional<LinePlace> ItemPlace(int32_t id);
std::optional<LinePlace> CombinationPlace(int n);
// Where the readers stored the entry at `position` of combination `n`'s
// requirements or products: its "req=" or "gen=" line.
std::optional<LinePlace> EntryPlace(int n, bool requirement, int position);

// "sys/items_tools.inf:21": the file as reached from the mod folder, in
// UTF-8 whatever bytes its name holds, as the check prints places.
QString PlaceText(const LinePlace &place);

// A row as one line of text, its fields separated by tabs (a spreadsheet
// splits it into columns, a chat shows it as it is), the definitions' texts
// decoded as the window shows them. An item: its id, name and description.
// A combination: its id text, its products, then its requirements, as the
// row shows them; each entry "2 × Камень (id=1)", one that is not used up
// followed by " (not used up)", entries separated by "; ".
QString ItemRowText(int32_t id);
QString CombinationRowText(int n);

// The modder's editor for a file at a line: $VISUAL, else $EDITOR, the first
// that is set and not blank, split into program and arguments as a command
// line is (quotes group, no shell: nothing in it is expanded), then "+LINE"
// and the file's absolute path, each one argument whatever it holds. None
// when neither names a program.
struct EditorCommand {
    QString program;
    QStringList arguments;
};
std::optional<EditorCommand> EditorFor(const QString &absolutePath, size_t line);

// Whether the editor shows itself in a text terminal, and needs one: a
// program known as such by its name, or by the name of the program its
// links lead to (Debian's "editor", "vi" and "view" are links): vi, vim and
// its kin (not "vim -g"), nvim, nano, pico, micro, joe and its kin, ne,
// mcedit, jed, mg, zile, kak, hx, vis, nvi, elvis, ed, ex, sensible-editor;
// and emacs or emacsclient told to stay in the terminal (-nw, -t, --tty,
// --no-window-system). Other editors open windows of their own.
bool IsTerminalEditor(const EditorCommand &editor);

// Whether the program has a terminal a terminal editor can work in: its
// standard input and output are one. Started from the desktop's menu or a
// file manager it has none.
bool HasTerminal();

// The command that runs `editor` in a window of the desktop's terminal
// emulator: Debian's x-terminal-emulator, told to run it with -e.
EditorCommand InTerminal(const EditorCommand &editor);

// Opens `file` (a path from the mod folder, its bytes as on the disk) at
// `line` in the editor above, started on its own (it outlives the window);
// line 0, the file as a whole, opens it at its first line. A terminal
// editor that is there, when the program has no terminal, runs in the
// desktop's terminal emulator, or, where there is none, gives way to the
// desktop's default application for text files.
// Without an editor, that application opens the file, and is not told the
// line. When nothing can be started, or the editor ends at once with a
// failure (QuickEnd), a message box over `parent` says so, naming the
// command and the reason.
void OpenInEditor(const std::string &file, size_t line, QWidget *parent);
// The same for the file and line of `place` (definitionPlaces).
void OpenInEditor(const LinePlace &place, QWidget *parent);
