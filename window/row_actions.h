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

// Opens `file` (a path from the mod folder, its bytes as on the disk) at
// `line` in the editor above, started on its own (it outlives the window),
// or without one with the desktop's default application for text files,
// which is not told the line. Line 0, the file as a whole, opens it at its
// first line. When neither can be started a message box over `parent` says
// so, with the reason known.
void OpenInEditor(const std::string &file, size_t line, QWidget *parent);
// The same for the file and line of `place` (definitionPlaces).
void OpenInEditor(const LinePlace &place, QWidget *parent);
