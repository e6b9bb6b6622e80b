#include "definitions.h"
#include "item_lines.h"
#include "line_handlers.h"
#include "mod_files.h"
#include "number_conversion.h"

#include <string_view>

void HandleItemLine(std::string_view text)
{
    const ItemLine line = ParseItemLine(text);
    if (line.key == ItemKey::None)
        return;
    if (line.key == ItemKey::Id) {
        currentIndex = StrToInt(line.value);
        return;
    }
    if (!HasItemRow(currentIndex))
        return;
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
}

void ReadItemFiles()
{
    ForEachDefinitionFile("sys\\items*.inf", HandleItemLine);
}
