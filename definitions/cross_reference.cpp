#include "cross_reference.h"

#include <algorithm>

#include "definitions.h"

namespace {

bool IsItemRow(int32_t id)
{
    return id >= 1 && id <= MaxItemId;
}

// Adds combination `n` to each item that `entries` name, once per item.
void Index(const items (&entries)[EntryPositions], int n, bool requirements,
           std::vector<std::vector<CombinationUse>> &into)
{
    for (int p = 1; p < EntryPositions; ++p) {
        const int32_t id = entries[p].id;
        if (!IsItemRow(id))
            continue;
        const bool stays = requirements && entries[p].marked == 1;
        std::vector<CombinationUse> &uses = into[size_t(id)];
        // Combinations are visited in order, so a repeat is always the last.
        if (!uses.empty() && uses.back().combination == n)
            uses.back().stays = uses.back().stays && stays;
        else
            uses.push_back({n, stays});
    }
}

} // namespace

CrossReference::CrossReference() : made(MaxItemId + 1), used(MaxItemId + 1) {}

CrossReference CrossReference::Build()
{
    CrossReference reference;
    const int last = std::min<int32_t>(currentIndex, MaxCombinations);
    for (int n = 1; n <= last; ++n) {
        const combis &combination = combiTable[n];
        Index(combination.gen, n, false, reference.made);
        Index(combination.req, n, true, reference.used);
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
