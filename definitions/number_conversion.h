#pragma once

#include <cstdint>
#include <string_view>

// Converts the text of an "id=" value or of a combination entry's digits.
// Accepts: spaces (code 32 only) first, one optional sign, then decimal digits
// that fit int32_t, or after "$", "x", "X", "0x" or "0X" hexadecimal digits
// of at most 32 bits (taken as the bit pattern, so "$FFFFFFFF" is -1); the text
// must end there. Throws ConversionError naming the whole text otherwise,
// the empty text included.
int32_t StrToInt(std::string_view text);

// A hexadecimal digit's value, any letter case; -1 for any other character.
int HexDigitValue(char c);
