/*
 * Fills the shared character tables from ICU. The Windows-1251 upper half comes from converting
 * each byte on its own, and simple upper case comes from u_toupper.
 */
#include "unicode_tables.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>

Windows1251UpperHalf PlatformWindows1251()
{
    Windows1251UpperHalf half;
    half.units.fill(u'\uFFFD');
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open("windows-1251", &status);
    if (U_FAILURE(status))
        return half;
    // With the stop callback, a byte that ICU cannot map fails its conversion and stays U+FFFD and
    // undefined, instead of taking a substitute character.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    for (int byte = 0x80; byte < 0x100 && U_SUCCESS(status); ++byte) {
        const char in = char(byte);
        UChar out[4];
        UErrorCode converted = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(converter, out, 4, &in, 1, &converted);
        if (U_SUCCESS(converted) && length == 1) {
            half.units[size_t(byte - 0x80)] = out[0];
            half.defined[size_t(byte - 0x80)] = true;
        }
    }
    ucnv_close(converter);
    return half;
}

char16_t SimpleUpperCase(char16_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    const UChar32 upper = u_toupper(unit);
    return upper <= 0xFFFF ? char16_t(upper) : unit;
}
