/*
 * Converts between Windows-1251 bytes, UTF-8 bytes and UTF-16 text, using ICU for the code page
 * mapping and for UTF-8 validation. The 128 high bytes of the code page are looked up in ICU once,
 * on the first call that needs one, and kept in a static table. The decoders and the reverse
 * encoder then read that table, and ASCII bytes skip it everywhere. UTF-8 is checked and decoded
 * with U8_NEXT and encoded by hand. ShowControls rewrites control units in place.
 */
#include "windows_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace {

// Windows-1251 is one byte per character without state, so ICU's converter
// is asked once per byte and its answers kept: texts are then decoded without
// a call into ICU per text.
struct Windows1251Table {
    std::array<char16_t, 256> units{};
    // Starts all false; the builder sets only ASCII and the high bytes that ICU maps to exactly
    // one unit.
    std::array<bool, 256> defined{};
};

const Windows1251Table &CodePage()
{
    // A function-local static, so the table is built once, on the first call.
    static const Windows1251Table table = [] {
        Windows1251Table built;
        for (int byte = 0; byte < 0x80; ++byte) {
            built.units[byte] = char16_t(byte);
            built.defined[byte] = true;
        }
        UErrorCode status = U_ZERO_ERROR;
        UConverter *converter = ucnv_open("windows-1251", &status);
        // The STOP callback makes ICU report an unmappable byte as an error instead of
        // substituting, so that byte stays undefined.
        if (U_SUCCESS(status))
            ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                                &status);
        // Without the converter (ICU built without its data) only ASCII is known.
        for (int byte = 0x80; byte < 0x100; ++byte) {
            // If the converter could not be opened or set up, status stays failed and all 128 high
            // bytes keep U+FFFD with defined false.
            built.units[byte] = u'\uFFFD';
            if (U_FAILURE(status))
                continue;
            const char in = char(byte);
            UChar out[4];
            UErrorCode converted = U_ZERO_ERROR;
            const int32_t length = ucnv_toUChars(converter, out, 4, &in, 1, &converted);
            // Only a byte that converts to exactly one unit is taken, which keeps the
            // one-byte-one-unit rule that DecodeWindows1251 relies on.
            if (U_SUCCESS(converted) && length == 1) {
                built.units[byte] = out[0];
                built.defined[byte] = true;
            }
        }
        if (converter)
            ucnv_close(converter);
        return built;
    }();
    return table;
}

} // namespace

// ASCII is the same in Windows-1251: the file names the program itself looks
// for, and a mod written in English, never open ICU's converter and its data.
char16_t Windows1251Unit(unsigned char byte)
{
    if (byte < 0x80)
        return char16_t(byte);
    return CodePage().units[byte];
}

bool IsWindows1251Defined(unsigned char byte)
{
    return byte < 0x80 || CodePage().defined[byte];
}

void DecodeWindows1251(std::string_view bytes, char16_t *out)
{
    // The leading ASCII run is copied straight across, and the table is fetched only when a high
    // byte appears. From there every byte goes through it, since its ASCII entries are identity.
    size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80)
        *out++ = char16_t(bytes[ascii++]);
    if (ascii == bytes.size())
        return;
    const Windows1251Table &table = CodePage();
    for (const char c : bytes.substr(ascii))
        *out++ = table.units[static_cast<unsigned char>(c)];
}

std::u16string DecodeWindows1251(std::string_view bytes)
{
    // Sized to one unit per byte, as the pointer overload requires of its buffer.
    std::u16string text(bytes.size(), u'\0');
    DecodeWindows1251(bytes, text.data());
    return text;
}

bool IsUtf8(std::string_view bytes)
{
    // ICU's macros index with int32_t, so longer input is reported as not UTF-8 instead of
    // overflowing the index.
    if (bytes.size() > size_t(INT32_MAX))
        return false;
    const auto *s = reinterpret_cast<const uint8_t *>(bytes.data());
    const auto length = int32_t(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // U8_NEXT advances i and sets c negative on an ill-formed sequence; empty input skips the
        // loop and counts as valid.
        U8_NEXT(s, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

std::optional<std::u16string> DecodeUtf8(std::string_view bytes)
{
    if (bytes.size() > size_t(INT32_MAX))
        return std::nullopt;
    const auto *s = reinterpret_cast<const uint8_t *>(bytes.data());
    const auto length = int32_t(bytes.size());
    std::u16string text;
    // An n-byte sequence yields at most n units (four bytes give two), so bytes.size() units
    // always suffice.
    text.reserve(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0)
            return std::nullopt;
        if (c <= 0xFFFF) {
            text.push_back(char16_t(c));
        } else {
            // E.g. F0 9F 98 80 decodes to U+1F600 and is stored as D83D DE00.
            text.push_back(char16_t(U16_LEAD(c)));
            text.push_back(char16_t(U16_TRAIL(c)));
        }
    }
    return text;
}

std::u16string DecodeUtf8OrWindows1251(std::string_view bytes)
{
    std::optional<std::u16string> utf8 = DecodeUtf8(bytes);
    // UTF-8 decides for the whole text: one ill-formed sequence sends every byte through
    // Windows-1251, while pure ASCII gives the same text either way.
    return utf8 ? std::move(*utf8) : DecodeWindows1251(bytes);
}

std::string EncodeUtf8(std::u16string_view text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A lead followed by a trail is joined into one code point and i skips the trail. Any
        // other surrogate becomes U+FFFD, written as EF BF BD.
        if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]))
            c = char32_t(U16_GET_SUPPLEMENTARY(c, text[++i]));
        else if (U16_IS_SURROGATE(c))
            c = 0xFFFD;
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // E.g. U+20AC gives E2, 0x80|0x02 = 82 and 0x80|0x2C = AC.
            utf8 += char(0xE0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xF0 | (c >> 18));
            utf8 += char(0x80 | ((c >> 12) & 0x3F));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string Windows1251ToUtf8(std::string_view bytes)
{
    size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80)
        ++ascii;
    // An all-ASCII text is already its own UTF-8, so it is copied without decoding.
    if (ascii == bytes.size())
        return std::string(bytes);
    return EncodeUtf8(DecodeWindows1251(bytes));
}

std::string Utf8ToWindows1251(std::string_view utf8)
{
    // Maps each UTF-16 unit to the Windows-1251 byte that decodes to it, with 0 meaning no byte.
    // Bytes are written from 0xFF down, so if two bytes decode to the same unit, the lower byte is
    // kept.
    static const auto encoder = [] {
        std::array<unsigned char, 0x10000> table{};
        for (int byte = 0xFF; byte >= 0x80; --byte)
            if (IsWindows1251Defined(static_cast<unsigned char>(byte)))
                table[Windows1251Unit(static_cast<unsigned char>(byte))] =
                    static_cast<unsigned char>(byte);
        return table;
    }();
    std::string bytes;
    bytes.reserve(utf8.size());
    const auto *s = reinterpret_cast<const uint8_t *>(utf8.data());
    const auto length = int64_t(utf8.size());
    for (int64_t i = 0; i < length;) {
        // ASCII bytes are copied directly, so the table's unfilled ASCII entries are never read.
        if (s[i] < 0x80) {
            bytes += char(s[i++]);
            continue;
        }
        // One code point, or one malformed byte, at a time.
        UChar32 c = -1;
        int32_t at = 0;
        // At most four bytes are handed to U8_NEXT, which covers the longest sequence and keeps
        // its int32_t length in range for any input size.
        const auto rest = int32_t(std::min<int64_t>(length - i, 4));
        U8_NEXT(s + i, at, rest, c);
        i += at;
        // A code point above U+FFFF, an ill-formed sequence (c negative) or a unit with no byte
        // all give '?'; each step writes exactly one byte.
        const unsigned char byte = c >= 0 && c <= 0xFFFF ? encoder[size_t(c)] : 0;
        bytes += byte ? char(byte) : '?';
    }
    return bytes;
}

std::u16string ShowControls(std::u16string text)
{
    // Rewritten in place, one unit for one: a tab 0x09 becomes U+2409 and ESC 0x1B becomes U+241B,
    // while all other units pass through unchanged.
    for (char16_t &c : text) {
        if (c < 0x20)
            c = char16_t(0x2400 + c);
        else if (c == 0x7F)
            c = u'\u2421';
        else if (c >= 0x80 && c < 0xA0)
            c = u'\uFFFD';
    }
    return text;
}
