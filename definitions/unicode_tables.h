#pragma once

// What the platform knows of characters, for the one decoder of Windows-1251
// and the comparison of file names (windows_text.h, windows_names.h): ICU's
// tables on Linux, Windows' own on Windows, which has no ICU here. Everything
// built on them is shared.

#include <array>

// The characters of Windows-1251's bytes 0x80 to 0xFF, in byte order, and
// whether the platform's table defines each. Like Windows' own, a table
// gives every byte a character (the unassigned 0x98 the C1 control U+0098);
// one that cannot be had (an ICU without its converter data) leaves every
// byte undefined, as U+FFFD.
struct Windows1251UpperHalf {
    std::array<char16_t, 128> units{};
    std::array<bool, 128> defined{};
};
Windows1251UpperHalf PlatformWindows1251();

// Unicode's simple upper case of one code unit of the Basic Multilingual
// Plane, one unit for one (never "ß" to "SS"): what Windows compares file
// names by. A surrogate, and a unit whose upper case would leave the plane,
// is its own upper case.
char16_t SimpleUpperCase(char16_t unit);
