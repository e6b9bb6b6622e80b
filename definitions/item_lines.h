#pragma once

// What one line of an item definition file says, apart from what is done
// with it: the item reader and the mod check both read lines through this.

#include <cstdint>
#include <string_view>

#include "definitions.h"

enum class ItemKey { None, Id, Name, Icon, Info, Editor };

struct ItemLine {
    ItemKey key = ItemKey::None;
    std::string_view value; // the rest of the line after the key, unchanged
};

// The keys are tested in this order against the unchanged line, letter case
// included; any other line says nothing.
inline ItemLine ParseItemLine(std::string_view text)
{
    if (text.starts_with("id="))
        return {ItemKey::Id, text.substr(3)};
    if (text.starts_with("name="))
        return {ItemKey::Name, text.substr(5)};
    if (text.starts_with("icon="))
        return {ItemKey::Icon, text.substr(5)};
    if (text.starts_with("info="))
        return {ItemKey::Info, text.substr(5)};
    if (text.starts_with("editor="))
        return {ItemKey::Editor, text.substr(7)};
    return {};
}

// An "editor=" value that marks the item: one beginning with "0".
inline bool EditorMarks(std::string_view value)
{
    return !value.empty() && value.front() == '0';
}

// Whether itemTable has a row for the id an "id=" line chose. Lines after an
// id outside the table are dropped until the next "id=", rather than spilling
// into another item.
inline bool HasItemRow(int32_t id)
{
    return id >= 0 && id <= MaxItemId;
}
