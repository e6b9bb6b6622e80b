#pragma once

// What the lines of a mod's definitions say, for an editor: every line that
// the readers take, with the columns of its value, each item as the readers
// leave its row, and each combination with its entries. The check fills it
// as it walks the lines (DefinitionCheck::IndexInto), so what an editor is
// told and what the check reports come from one reading.

#include <cstdint>
#include <string>
#include <vector>

#include "combination_lines.h"
#include "definition_places.h"

// What a line read says.
enum class FactKind {
    ItemId,           // an item file's "id=": `item` is the row it chooses, -1 for none
    ItemName,         // "name=", "icon=", "info=", "editor=" of row `item` (-1: no
    ItemIcon,         // row, as after an "id=" that is no number or outside the
    ItemInfo,         // table, so the line goes nowhere)
    ItemEditor,       //
    CombinationStart, // "combi=start" of `combination` (0: beyond the table)
    CombinationId,    // a combination's "id="
    Entry,            // a "req=" or "gen=" line stored at a position
};

struct Fact {
    LinePlace place;
    FactKind kind = FactKind::ItemId;
    Span value; // the value after the key; for an entry, its item id as written
    int32_t item = 0;
    int32_t combination = 0;
    // Entries only.
    EntryKind entry = EntryKind::Requirement;
    int32_t position = 0;
    bool converted = false; // both numbers read; else `item` and `count` are 0
    int32_t count = 0;
    bool stay = false;
    Span countSpan; // as written, when there is a comma; length 0 for none
    Span staySpan;  // the ",stay" deleted, when there is one
};

struct IndexedItem {
    // As the readers leave the row: each field from the last line that wrote it.
    std::string name;
    std::string info;
    std::string icon;
    bool marked = false;
    // The last "id=" that chose the row, as the views name a row's place
    // (line 0: none, the row written before any "id=").
    LinePlace place;
    LinePlace iconPlace;
    Span iconSpan;

    bool Defined() const { return !name.empty(); }
};

struct IndexedCombination {
    std::string id;
    LinePlace start; // its "combi=start"
    // Indices into DefinitionIndex::facts of the entries at positions 1 to
    // 9, in position order.
    std::vector<size_t> products;
    std::vector<size_t> requirements;
};

struct DefinitionIndex {
    std::vector<IndexedItem> items = std::vector<IndexedItem>(MaxItemId + 1);
    // Combination 0 holds what comes before the first "combi=start" (and has
    // no place); then 1 to the number read.
    std::vector<IndexedCombination> combinations = std::vector<IndexedCombination>(1);
    // In reading order: by file, then line.
    std::vector<Fact> facts;
};
