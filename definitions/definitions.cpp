#include "definitions.h"

#include "definition_places.h"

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
