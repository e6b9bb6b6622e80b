#pragma once

// What one line of an item definition file says, apart from what is done
// with it: the item reader and the mod check both read lines through this.

#include <cstdint>
#include <string_view>
#include <utility>

#include "definitions.h"

enum class ItemKey { None, Id, Name, Icon, Info, Editor };

struct ItemLine {
    ItemKey key = ItemKey::None;
    std::string_view value; // the rest of the line after the key, unchanged
};

// The keys the item reader takes, in the order they are tested.
inline constexpr std::pair<std::string_view, ItemKey> ItemKeys[] = {
    {"id=", ItemKey::Id},     {"name=", ItemKey::Name},     {"icon=", ItemKey::Icon},
    {"info=", ItemKey::Info}, {"editor=", ItemKey::Editor},
};

// The keys are tested in this order against the unchanged line, letter case
// included; any other line says nothing.
inline ItemLine ParseItemLine(std::string_view text)
{
    for (const auto &[key, which] : ItemKeys)
        if (text.starts_with(key))
            return {which, text.substr(key.size())};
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
