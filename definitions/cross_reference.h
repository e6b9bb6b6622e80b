#pragma once

// Which combinations make an item and which need it: the answer to a
// modder's "how do I get this?" and "what is it for?". Built from the tables
// as the readers left them; nothing here changes them.

#include <cstdint>
#include <vector>

#include "combination_lines.h"

// One combination that names an item among its entries of one kind.
struct CombinationUse {
    int combination = 0; // its number, the row of combiTable
    // Requirements only: every requirement entry of it that names the item
    // carries ",stay", so the item is needed but not used up.
    bool stays = false;

    bool operator==(const CombinationUse &) const = default;
};

// For every item id 1 to MaxItemId, the combinations 1 to the last one read
// (currentIndex, at most MaxCombinations) whose shown positions 1 to 9 name
// it, in ascending order. A combination that names the item at several
// positions of one kind is listed once: it is one way to get or use the
// item. Entries naming 0, a negative id or one above MaxItemId name no row
// and are left out; an id no item file defined is still indexed, since the
// combinations name it all the same.
class CrossReference {
public:
    // None yet.
    CrossReference();

    // Reads combiTable and currentIndex as they are now.
    static CrossReference Build();

    // Notes that `combination` names `item` in an entry of `kind` at a shown
    // position, the requirement carrying ",stay" or not. Combinations are
    // added in ascending order, each one's entries in any order.
    void Add(int combination, EntryKind kind, int32_t item, bool stay);

    // What produces `item` ("gen=") and what requires it ("req="); empty for
    // an id outside 1 to MaxItemId.
    const std::vector<CombinationUse> &producers(int32_t item) const;
    const std::vector<CombinationUse> &consumers(int32_t item) const;

private:
    std::vector<std::vector<CombinationUse>> made;
    std::vector<std::vector<CombinationUse>> used;
};
