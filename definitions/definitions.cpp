#include "definitions.h"

constinit StartupTable<items, MaxItemId + 1> itemTable;
constinit StartupTable<combis, MaxCombinations + 1> combiTable;
int32_t currentIndex = 0;

void ResetDefinitions()
{
    itemTable.clear();
    combiTable.clear();
    currentIndex = 0;
}
