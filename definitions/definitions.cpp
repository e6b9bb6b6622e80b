#include "definitions.h"

#include <utility>

items itemTable[MaxItemId + 1];
combis combiTable[MaxCombinations + 1];
int32_t currentIndex = 0;

void ResetDefinitions()
{
    for (items &row : itemTable)
        row = items{};
    for (combis &row : combiTable)
        row = combis{};
    currentIndex = 0;
}

SavedDefinitions::SavedDefinitions()
    : itemRows(new items[MaxItemId + 1]), combinationRows(new combis[MaxCombinations + 1])
{
}

SavedDefinitions::~SavedDefinitions() = default;

void SavedDefinitions::SwapWithTables()
{
    for (int i = 0; i <= MaxItemId; ++i)
        std::swap(itemTable[i], itemRows[size_t(i)]);
    for (int i = 0; i <= MaxCombinations; ++i)
        std::swap(combiTable[i], combinationRows[size_t(i)]);
    std::swap(currentIndex, index);
}

void SavedDefinitions::Clear()
{
    for (int i = 0; i <= MaxItemId; ++i)
        itemRows[size_t(i)] = items{};
    for (int i = 0; i <= MaxCombinations; ++i)
        combinationRows[size_t(i)] = combis{};
    index = 0;
}
