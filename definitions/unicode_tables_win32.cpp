#include "unicode_tables.h"

#include <memory>

#include <windows.h>

Windows1251UpperHalf PlatformWindows1251()
{
    Windows1251UpperHalf half;
    half.units.fill(u'\uFFFD');
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const char in = char(byte);
        wchar_t out[2];
        // Without MB_ERR_INVALID_CHARS, as Windows itself decodes a file:
        // the code page's own table gives every byte a character.
        if (MultiByteToWideChar(1251, 0, &in, 1, out, 2) == 1) {
            half.units[size_t(byte - 0x80)] = char16_t(out[0]);
            half.defined[size_t(byte - 0x80)] = true;
        }
    }
    return half;
}

namespace {

// The whole plane upper-cased in one call, once: names are compared a unit
// at a time, and a call per unit would cost a lookup in the system's tables
// each time.
std::unique_ptr<char16_t[]> UpperCaseTable()
{
    auto table = std::make_unique<char16_t[]>(0x10000);
    std::unique_ptr<wchar_t[]> units = std::make_unique<wchar_t[]>(0x10000);
    for (int unit = 0; unit < 0x10000; ++unit) {
        table[size_t(unit)] = char16_t(unit);
        // Surrogates stay themselves, and NUL would end no text here but
        // gains nothing: both are left out of the call.
        units[size_t(unit)] =
            (unit >= 0xD800 && unit <= 0xDFFF) || unit == 0 ? L' ' : wchar_t(unit);
    }
    std::unique_ptr<wchar_t[]> upper = std::make_unique<wchar_t[]>(0x10000);
    // Mapped one unit for one: the same length comes back, else each unit
    // keeps its own case.
    const int mapped = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, units.get(), 0x10000,
                                     upper.get(), 0x10000, nullptr, nullptr, 0);
    if (mapped != 0x10000)
        return table;
    for (int unit = 1; unit < 0x10000; ++unit)
        if (unit < 0xD800 || unit > 0xDFFF)
            table[size_t(unit)] = char16_t(upper[size_t(unit)]);
    return table;
}

} // namespace

char16_t SimpleUpperCase(char16_t unit)
{
    static const std::unique_ptr<char16_t[]> table = UpperCaseTable();
    return table[unit];
}
