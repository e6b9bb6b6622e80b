#include "definitions.h"

#include "definition_places.h"

#include <utility>

items itemTable[MaxItemId + 1];
combis combiTable[MaxCombinations + 1];
int32_t currentIndex = 0;
DefinitionPlaces definitionPlaces;

LinePlace PlaceIn(std::vector<std::string> &files, const std::string &file, size_t number)
{
    if (files.empty() || files.back() != file)
        files.push_back(file);
    return {files.size() - 1, number};
}

void ResetDefinitions()
{
    for (items &row : itemTable)
        row = items{};
    for (combis &row : combiTable)
        row = combis{};
    currentIndex = 0;
    definitionPlaces = DefinitionPlaces{};
}

SavedDefinitions::SavedDefinitions()
    : itemRows(new items[MaxItemId + 1]), combinationRows(new combis[MaxCombinations + 1]),
      places(std::make_unique<DefinitionPlaces>())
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
    std::swap(definitionPlaces, *places);
}

void SavedDefinitions::Clear()
{
    for (int i = 0; i <= MaxItemId; ++i)
        itemRows[size_t(i)] = items{};
    for (int i = 0; i <= MaxCombinations; ++i)
        combinationRows[size_t(i)] = combis{};
    index = 0;
    *places = DefinitionPlaces{};
}
