#pragma once

// The mod's definitions as the program holds them: two fixed-size,
// process-wide tables that the readers fill once at start-up and the views
// read. Every text is kept byte for byte as the definition file gave it
// (Windows-1251 in practice); nothing here decodes or trims.

#include <cstdint>
#include <memory>
#include <string>

// Control types of the window layer. The records only point at them, so the
// data layer stays free of any GUI toolkit.
class TImage;
class TLabel;

// Highest item id and highest combination number the tables have rows for.
constexpr int MaxItemId = 2000;
constexpr int MaxCombinations = 2000;
// Positions 0..9 of a combination's entries of one kind; the reader fills
// positions 1..9 of each combination, position 0 only before the first one.
constexpr int EntryPositions = 10;

// An item definition (a row of itemTable) or one entry of a combination.
struct items {
    int32_t id = 0;   // entry: the item it names, 0 = empty position
    std::string name; // row: empty means no item has this id
    std::string info;
    std::string icon;        // row: picture path as written, relative to the mod
    uint8_t marked = 0;      // row: "editor=0..."; entry: ",stay"
    TImage *image = nullptr; // not owned
    TLabel *label = nullptr; // not owned
};

struct combis {
    std::string id; // as written after "id=", never converted
    items req[EntryPositions];
    int32_t reqCount[EntryPositions] = {};
    items gen[EntryPositions];
    int32_t genCount[EntryPositions] = {};
    TLabel *label = nullptr; // not owned
};

extern items itemTable[MaxItemId + 1];
extern combis combiTable[MaxCombinations + 1];

// While items are read: the row the last "id=" chose. While and after
// combinations are read: the number of the current / last combination.
extern int32_t currentIndex;

// Puts both tables, currentIndex and definitionPlaces (definition_places.h)
// back to their start-up state.
void ResetDefinitions();

struct DefinitionPlaces;

// The tables' contents set aside while the mod is read again, to be put back
// should that read fail. Swapping moves no text, so setting aside costs
// little however large the mod.
class SavedDefinitions {
public:
    SavedDefinitions();
    ~SavedDefinitions();
    SavedDefinitions(const SavedDefinitions &) = delete;
    SavedDefinitions &operator=(const SavedDefinitions &) = delete;

    // Exchanges the tables' contents (currentIndex and definitionPlaces too)
    // with those kept here, which start as the tables' start-up state.
    void SwapWithTables();
    // Puts what is kept here back to the start-up state, freeing its texts.
    void Clear();

private:
    std::unique_ptr<items[]> itemRows;
    std::unique_ptr<combis[]> combinationRows;
    int32_t index = 0;
    std::unique_ptr<DefinitionPlaces> places;
};

// Reads every "sys\items*.inf" of the working directory into itemTable, and
// the place of each row's last "id=" into definitionPlaces.
// Throws ConversionError for an "id=" value that is not a number and
// InputOutputError when a file cannot be read; rows written before the error
// keep their values.
void ReadItemFiles();

// Sets currentIndex to 0, then reads every "sys\combinations*.inf" of the
// working directory into combiTable, and the place of each combination's
// "combi=start" into definitionPlaces; afterwards currentIndex is the number of
// combinations read. Throws as ReadItemFiles does.
void ReadCombinationFiles();
