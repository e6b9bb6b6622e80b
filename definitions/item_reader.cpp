/*
 * Turns item-file lines into itemTable rows. HandleLine parses a line, moves currentIndex on "id="
 * and otherwise writes one field of the current row. ReadItemLine also notes where each in-range
 * "id=" stands, and ReadItemFiles runs it over every item file.
 */
#include "definition_places.h"
#include "definitions.h"
#include "item_lines.h"
#include "line_handlers.h"
#include "mod_files.h"
#include "number_conversion.h"

#include <string_view>

namespace {

// Which key the line had.
ItemKey HandleLine(std::string_view text)
{
    const ItemLine line = ParseItemLine(text);
    if (line.key == ItemKey::None)
        return line.key;
    if (line.key == ItemKey::Id) {
        // An id outside the table, such as 2500 or -1, is still stored, so that the following
        // lines are dropped until the next "id=".
        currentIndex = StrToInt(line.value);
        return line.key;
    }
    // itemTable's operator[] neither checks bounds nor skips building, so the range test must come
    // first.
    if (!HasItemRow(currentIndex))
        return line.key;
    items &row = itemTable[currentIndex];
    switch (line.key) {
    case ItemKey::Name:
        row.name.assign(line.value);
        break;
    case ItemKey::Icon:
        row.icon.assign(line.value);
        break;
    case ItemKey::Info:
        row.info.assign(line.value);
        break;
    case ItemKey::Editor:
        row.marked = EditorMarks(line.value) ? 1 : 0;
        break;
    case ItemKey::None:
    case ItemKey::Id:
        break;
    }
    return line.key;
}

} // namespace

void HandleItemLine(std::string_view text)
{
    HandleLine(text);
}

void ReadItemLine(const std::string &path, size_t number, std::string_view line)
{
    // The row's place is that of the last "id=" that chose it, as the check
    // names where a row is defined.
    if (HandleLine(line) == ItemKey::Id && HasItemRow(currentIndex))
        definitionPlaces.items[size_t(currentIndex)] =
            PlaceIn(definitionPlaces.files, path, number);
}

void ReadItemFiles()
{
    ForEachNumberedLine("sys\\items*.inf", ReadItemLine, RethrowFileError);
}
