#include "definitions.h"

#include <algorithm>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

constinit StartupTable<items, MaxItemId + 1> itemTable;
constinit StartupTable<combis, MaxCombinations + 1> combiTable;
int32_t currentIndex = 0;

void ResetDefinitions()
{
    itemTable.clear();
    combiTable.clear();
    currentIndex = 0;
}

void PrepareTableMemory(unsigned char *storage, size_t size, size_t start, size_t end,
                        size_t &ready)
{
    // Enough for a few dozen combinations: a small mod pays little for it.
    constexpr size_t Stretch = 64 * 1024;
    // Kernels before 5.14 refuse the request; rows then fault in page by page.
    static bool refused = false;
    if (end <= ready || refused)
        return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t base = reinterpret_cast<uintptr_t>(storage);
    const uintptr_t from = (base + std::max(start, ready)) & ~(page - 1);
    const uintptr_t to = (base + std::min(size, end + Stretch) + page - 1) & ~(page - 1);
    if (madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE) != 0)
        refused = true;
    ready = to - base;
}
