#include "definitions.h"
#include "line_handlers.h"
#include "mod_files.h"
#include "number_conversion.h"

#include <string_view>

namespace {

// The row the field lines write, or nothing for an id outside the table:
// then its lines are dropped until the next "id=", rather than spilling into
// the item before it.
items *CurrentRow()
{
    if (currentIndex < 0 || currentIndex > MaxItemId)
        return nullptr;
    return &itemTable[currentIndex];
}

} // namespace

void HandleItemLine(std::string_view text)
{
    if (text.starts_with("id=")) {
        currentIndex = StrToInt(text.substr(3));
    } else if (text.starts_with("name=")) {
        if (items *row = CurrentRow())
            row->name.assign(text.substr(5));
    } else if (text.starts_with("icon=")) {
        if (items *row = CurrentRow())
            row->icon.assign(text.substr(5));
    } else if (text.starts_with("info=")) {
        if (items *row = CurrentRow())
            row->info.assign(text.substr(5));
    } else if (text.starts_with("editor=")) {
        if (items *row = CurrentRow())
            row->marked = text.size() > 7 && text[7] == '0' ? 1 : 0;
    }
}

void ReadItemFiles()
{
    ForEachDefinitionFile("sys\\items*.inf", HandleItemLine);
}
