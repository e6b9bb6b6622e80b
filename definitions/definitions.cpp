#include "definitions.h"

#include "definition_places.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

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

void ForgetCombinations(int32_t itemIndex, size_t itemFiles)
{
    combiTable.clear();
    currentIndex = itemIndex;
    definitionPlaces.combinations = DefinitionPlaces{}.combinations;
    definitionPlaces.files.resize(std::min(itemFiles, definitionPlaces.files.size()));
}

SavedDefinitions::SavedDefinitions() : places(std::make_unique<DefinitionPlaces>()) {}

SavedDefinitions::~SavedDefinitions() = default;

namespace {

template <typename Row, int Rows>
void TakeRows(StartupTable<Row, Rows> &table, std::vector<std::pair<int, Row>> &into)
{
    into.clear();
    for (int row = 0; row < Rows; ++row)
        if (table.isBuilt(row))
            into.emplace_back(row, std::move(table[row]));
    table.clear();
}

template <typename Row, int Rows>
void PutRows(std::vector<std::pair<int, Row>> &from, StartupTable<Row, Rows> &table)
{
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

void PrepareTableMemory(unsigned char *storage, size_t size, size_t start, size_t end,
                        size_t &ready)
{
    // Enough for a few dozen combinations: a small mod pays little for it.
    constexpr size_t Stretch = 64 * 1024;
    if (end <= ready)
        return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t base = reinterpret_cast<uintptr_t>(storage);
    const uintptr_t from = (base + std::max(start, ready)) & ~(page - 1);
    const uintptr_t to = (base + std::min(size, end + Stretch) + page - 1) & ~(page - 1);
    ready = to - base;

    // Past half a megabyte of rows (some 190 combinations) the table is a
    // large mod's: each 2 MB block it goes on into is asked for as one huge
    // page. On a virtual machine the first write to each small page costs a
    // fault in the host too, even once populated: some 5 us a page, 8 ms for
    // the largest combination table, against well under one for its huge
    // pages. A smaller mod keeps small pages, so its rows are not rounded up
    // to 2 MB.
    constexpr uintptr_t Huge = 2 * 1024 * 1024;
    constexpr size_t LargeTable = 512 * 1024;
    if (start >= LargeTable)
        for (uintptr_t block = (from + Huge - 1) & ~(Huge - 1); block < to; block += Huge)
            if (block + Huge <= base + size)
                madvise(reinterpret_cast<void *>(block), Huge, MADV_HUGEPAGE);

    // Kernels before 5.14 refuse the request; rows then fault in page by page.
    static std::atomic<bool> refused = false;
    if (!refused && madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE) != 0)
        refused = true;
}
