#pragma once

// The mod's definitions as the program holds them: two fixed-size,
// process-wide tables that the readers fill once at start-up and the views
// read. Every text is kept byte for byte as the definition file gave it
// (Windows-1251 in practice); nothing here decodes or trims.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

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

// A process-wide table whose rows are built at their first use. The combination
// table alone is over 5 MB of records that hold strings: built whole before
// main(), as a plain array is, every page of it would be written at every
// start, empty mod or not. Unbuilt, the storage is zeroed memory the program
// never touches, and a mod with few combinations only pays for its rows.
// Indexing and iterating are as with the array; iterating builds every row.
// Like the readers that fill it, it is for one thread.
template <typename Row, int Rows> class StartupTable {
public:
    constexpr StartupTable() = default;
    StartupTable(const StartupTable &) = delete;
    StartupTable &operator=(const StartupTable &) = delete;
    ~StartupTable() { clear(); }

    Row &operator[](int row)
    {
        if (!built[row]) {
            new (storage + size_t(row) * sizeof(Row)) Row();
            built[row] = true;
        }
        return *slot(row);
    }

    Row *begin()
    {
        for (int row = 0; row < Rows; ++row)
            (*this)[row];
        return slot(0);
    }
    Row *end() { return slot(0) + Rows; }

    // Back to no row built, as at start.
    void clear()
    {
        for (int row = 0; row < Rows; ++row)
            if (built[row]) {
                slot(row)->~Row();
                built[row] = false;
            }
    }
    static constexpr int size() { return Rows; }
    bool isBuilt(int row) const { return built[row]; }

private:
    Row *slot(int row) { return std::launder(reinterpret_cast<Row *>(storage) + row); }

    alignas(Row) unsigned char storage[sizeof(Row) * Rows] = {};
    bool built[Rows] = {};
};

extern constinit StartupTable<items, MaxItemId + 1> itemTable;
extern constinit StartupTable<combis, MaxCombinations + 1> combiTable;

// Whether item `id` is defined: the readers wrote its row and gave it a name.
// Only such items have a row in the item view. Builds no row.
inline bool ItemDefined(int32_t id)
{
    return id >= 1 && id <= MaxItemId && itemTable.isBuilt(id) && !itemTable[id].name.empty();
}

// While items are read: the row the last "id=" chose. While and after
// combinations are read: the number of the current / last combination.
extern int32_t currentIndex;

// Puts both tables, currentIndex and definitionPlaces (definition_places.h)
// back to their start-up state.
void ResetDefinitions();

struct DefinitionPlaces;

// The tables' contents set aside while the mod is read again, to be put back
// should that read fail. Only the rows built are moved, no text is copied,
// and the room is kept from one reload to the next.
class SavedDefinitions {
public:
    SavedDefinitions();
    ~SavedDefinitions();
    SavedDefinitions(const SavedDefinitions &) = delete;
    SavedDefinitions &operator=(const SavedDefinitions &) = delete;

    // Moves the tables' contents (currentIndex and definitionPlaces too)
    // here, leaving the tables as at start.
    void TakeFromTables();
    // Moves them back, replacing what the tables hold.
    void PutBackIntoTables();
    // Forgets what is kept here, freeing its texts.
    void Clear();

private:
    std::vector<std::pair<int, items>> itemRows;
    std::vector<std::pair<int, combis>> combinationRows;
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
