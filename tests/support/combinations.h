#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// One product or requirement of a combination, as the reader leaves it:
// the position it was read at (1 to 9 are shown; 0 and 10 never are), the
// item, ",stay" and the count.
struct Entry {
    int position;
    int32_t item;
    uint8_t stay = 0;
    int32_t count = 1;
};

// Appends a combination to combiTable, as the reader would after reading
// its block: the id text (Windows-1251 bytes), its products and its
// requirements. Returns its number; currentIndex is then that number.
int Combination(std::initializer_list<Entry> gen, std::initializer_list<Entry> req,
                const std::string &id = "");
