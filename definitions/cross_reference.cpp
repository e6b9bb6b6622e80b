/*
 * Indexes, for each item id, the combinations that produce it and those that require it, in
 * ascending order. The index is built from combiTable rows 1 to currentIndex, capped at
 * MaxCombinations. Both tables have MaxItemId + 1 lists, so that an id indexes them directly. A
 * lookup outside 1 to MaxItemId gets a shared empty list.
 */
#include "cross_reference.h"

#include <algorithm>

#include "definitions.h"

namespace {

bool IsItemRow(int32_t id)
{
    return id >= 1 && id <= MaxItemId;
}

} // namespace

CrossReference::CrossReference() : made(MaxItemId + 1), used(MaxItemId + 1) {}

void CrossReference::Add(int combination, EntryKind kind, int32_t item, bool stay)
{
    if (!IsItemRow(item))
        return;
    const bool requirement = kind == EntryKind::Requirement;
    // Only a requirement can stay. For a combination that names the item more than once, the AND
    // keeps `stays` only while every one of those entries carries ",stay".
    const bool stays = requirement && stay;
    std::vector<CombinationUse> &uses = (requirement ? used : made)[size_t(item)];
    // Combinations come in order, so a repeat is always the last.
    if (!uses.empty() && uses.back().combination == combination)
        uses.back().stays = uses.back().stays && stays;
    else
        uses.push_back({combination, stays});
}

CrossReference CrossReference::Build()
{
    CrossReference reference;
    const int last = std::min<int32_t>(currentIndex, MaxCombinations);
    for (int n = 1; n <= last; ++n) {
        const combis &combination = combiTable[n];
        // Position 0 is passed over; the loop covers positions 1 to EntryPositions - 1.
        for (int p = 1; p < EntryPositions; ++p) {
            reference.Add(n, EntryKind::Product, combination.gen[p].id, false);
            reference.Add(n, EntryKind::Requirement, combination.req[p].id,
                          combination.req[p].marked == 1);
        }
    }
    return reference;
}

const std::vector<CombinationUse> &CrossReference::producers(int32_t item) const
{
    static const std::vector<CombinationUse> none;
    return IsItemRow(item) ? made[size_t(item)] : none;
}

const std::vector<CombinationUse> &CrossReference::consumers(int32_t item) const
{
    static const std::vector<CombinationUse> none;
    return IsItemRow(item) ? used[size_t(item)] : none;
}
