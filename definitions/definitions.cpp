/*
 * Holds the startup item and combination tables, the current index and the places of their lines,
 * and moves them as one set. SavedDefinitions takes every built row out into its own lists,
 * leaving the tables empty, then puts them back in place of whatever the tables hold by then.
 */
#include "definitions.h"

#include "definition_places.h"

#include <cstdint>
#include <utility>

constinit StartupTable<items, MaxItemId + 1> itemTable;
constinit StartupTable<combis, MaxCombinations + 1> combiTable;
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
    itemTable.clear();
    combiTable.clear();
    currentIndex = 0;
    definitionPlaces = DefinitionPlaces{};
}

SavedDefinitions::SavedDefinitions() : places(std::make_unique<DefinitionPlaces>()) {}

SavedDefinitions::~SavedDefinitions() = default;

namespace {

template <typename Row, int Rows>
void TakeRows(StartupTable<Row, Rows> &table, std::vector<std::pair<int, Row>> &into)
{
    // Each row keeps its number, so PutRows restores it at the same index; rows never built are
    // skipped.
    into.clear();
    for (int row = 0; row < Rows; ++row)
        if (table.isBuilt(row))
            into.emplace_back(row, std::move(table[row]));
    table.clear();
}

template <typename Row, int Rows>
void PutRows(std::vector<std::pair<int, Row>> &from, StartupTable<Row, Rows> &table)
{
    // Rows built since the take are dropped, not merged.
    table.clear();
    for (auto &[row, contents] : from)
        table[row] = std::move(contents);
    from.clear();
}

} // namespace

void SavedDefinitions::TakeFromTables()
{
    TakeRows(itemTable, itemRows);
    TakeRows(combiTable, combinationRows);
    // Leaves the globals as ResetDefinitions would, so a new reading starts with index 0 and no
    // places.
    index = std::exchange(currentIndex, 0);
    *places = std::exchange(definitionPlaces, DefinitionPlaces{});
}

void SavedDefinitions::PutBackIntoTables()
{
    PutRows(itemRows, itemTable);
    PutRows(combinationRows, combiTable);
    currentIndex = std::exchange(index, 0);
    definitionPlaces = std::exchange(*places, DefinitionPlaces{});
}

void SavedDefinitions::Clear()
{
    itemRows.clear();
    combinationRows.clear();
    index = 0;
    *places = DefinitionPlaces{};
}
