#include "windows_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "unicode_tables.h"

namespace {

struct Windows1251Table {
    std::array<char16_t, 256> units{};
    std::array<bool, 256> defined{};
};

// The platform's table asked once, and kept: texts are then decoded without
// a call into it per text.
const Windows1251Table &CodePage()
{
    static const Windows1251Table table = [] {
        Windows1251Table built;
        for (int byte = 0; byte < 0x80; ++byte) {
            built.units[byte] = char16_t(byte);
            built.defined[byte] = true;
        }
        const Windows1251UpperHalf half = PlatformWindows1251();
        for (int byte = 0x80; byte < 0x100; ++byte) {
            built.units[byte] = half.units[size_t(byte - 0x80)];
            built.defined[byte] = half.defined[size_t(byte - 0x80)];
        }
        return built;
    }();
    return table;
}

bool IsTrail(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

void AppendUtf16(std::u16string &text, char32_t c)
{
    if (c <= 0xFFFF) {
        text.push_back(char16_t(c));
    } else {
        text.push_back(char16_t(0xD7C0 + (c >> 10)));
        text.push_back(char16_t(0xDC00 | (c & 0x3FF)));
    }
}

} // namespace

// ASCII is the same in Windows-1251: the file names the program itself looks
// for, and a mod written in English, never ask the platform's table.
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
    std::u16string text(bytes.size(), u'\0');
    DecodeWindows1251(bytes, text.data());
    return text;
}

int32_t NextUtf8(std::string_view bytes, size_t &at)
{
    const auto lead = static_cast<unsigned char>(bytes[at++]);
    if (lead < 0x80)
        return lead;
    // The lead byte decides how many trail bytes follow and the range of the
    // first, which rules out overlong forms, surrogates and what lies past
    // U+10FFFF.
    int trails = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trails = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trails = 2;
        c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trails = 3;
        c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return -1;
    }
    for (int i = 0; i < trails; ++i) {
        if (at >= bytes.size())
            return -1;
        const auto trail = static_cast<unsigned char>(bytes[at]);
        if (i == 0 ? (trail < low || trail > high) : !IsTrail(trail))
            return -1;
        c = (c << 6) | (trail & 0x3F);
        ++at;
    }
    return int32_t(c);
}

bool IsUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        if (NextUtf8(bytes, i) < 0)
            return false;
    }
    return true;
}

std::optional<std::u16string> DecodeUtf8(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const int32_t c = NextUtf8(bytes, i);
        if (c < 0)
            return std::nullopt;
        AppendUtf16(text, char32_t(c));
    }
    return text;
}

std::u16string DecodeUtf8OrWindows1251(std::string_view bytes)
{
    std::optional<std::u16string> utf8 = DecodeUtf8(bytes);
    return utf8 ? std::move(*utf8) : DecodeWindows1251(bytes);
}

std::string EncodeUtf8(std::u16string_view text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        const bool lead = c >= 0xD800 && c <= 0xDBFF;
        if (lead && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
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
    if (ascii == bytes.size())
        return std::string(bytes);
    return EncodeUtf8(DecodeWindows1251(bytes));
}

std::string Utf8ToWindows1251(std::string_view utf8)
{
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
    for (size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            bytes += utf8[i++];
            continue;
        }
        // One code point, or one malformed sequence, at a time.
        const int32_t c = NextUtf8(utf8, i);
        const unsigned char byte = c >= 0 && c <= 0xFFFF ? encoder[size_t(c)] : 0;
        bytes += byte ? char(byte) : '?';
    }
    return bytes;
}

std::u16string ShowControls(std::u16string text)
{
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
