#include "definitions.h"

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
