#include "windows_names.h"

#include <array>
#include <climits>

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace {

// Windows-1251 is one byte per character without state, so ICU's converter
// is asked once per byte and its answers kept: names are then decoded without
// a call into ICU per name.
struct Windows1251Table {
    std::array<char16_t, 256> units{};
    std::array<bool, 256> defined{};
};

const Windows1251Table &CodePage()
{
    static const Windows1251Table table = [] {
        Windows1251Table built;
        for (int byte = 0; byte < 0x80; ++byte) {
            built.units[byte] = char16_t(byte);
            built.defined[byte] = true;
        }
        UErrorCode status = U_ZERO_ERROR;
        UConverter *converter = ucnv_open("windows-1251", &status);
        if (U_SUCCESS(status))
            ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                                &status);
        // Without the converter (ICU built without its data) only ASCII is known.
        for (int byte = 0x80; byte < 0x100; ++byte) {
            built.units[byte] = u'\uFFFD';
            if (U_FAILURE(status))
                continue;
            const char in = char(byte);
            UChar out[4];
            UErrorCode converted = U_ZERO_ERROR;
            const int32_t length = ucnv_toUChars(converter, out, 4, &in, 1, &converted);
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

bool IsAscii(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char16_t AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char16_t(c - 'a' + 'A') : char16_t(c);
}

// Nothing when the bytes are not well-formed UTF-8 (overlong forms, encoded
// surrogates and truncated sequences included).
std::optional<std::u16string> FromUtf8(std::string_view bytes)
{
    if (bytes.size() > size_t(INT32_MAX))
        return std::nullopt;
    const auto *s = reinterpret_cast<const uint8_t *>(bytes.data());
    const auto length = int32_t(bytes.size());
    std::u16string text;
    text.reserve(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0)
            return std::nullopt;
        if (c <= 0xFFFF) {
            text.push_back(char16_t(c));
        } else {
            text.push_back(char16_t(U16_LEAD(c)));
            text.push_back(char16_t(U16_TRAIL(c)));
        }
    }
    return text;
}

bool IsUtf8(std::string_view bytes)
{
    if (bytes.size() > size_t(INT32_MAX))
        return false;
    const auto *s = reinterpret_cast<const uint8_t *>(bytes.data());
    const auto length = int32_t(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

std::u16string FromWindows1251(std::string_view bytes)
{
    const Windows1251Table &table = CodePage();
    std::u16string text;
    text.reserve(bytes.size());
    for (const char c : bytes)
        text.push_back(table.units[static_cast<unsigned char>(c)]);
    return text;
}

// One code unit at a time, as the Windows table does: a surrogate is left
// alone, and so is a character whose simple upper case would leave the BMP.
char16_t UpperCaseUnit(char16_t unit)
{
    if (U16_IS_SURROGATE(unit))
        return unit;
    const UChar32 upper = u_toupper(unit);
    return upper <= 0xFFFF ? char16_t(upper) : unit;
}

void UpperCase(std::u16string &text)
{
    for (char16_t &unit : text)
        unit = UpperCaseUnit(unit);
}

void AppendUtf8(std::string &out, char16_t unit)
{
    if (unit < 0x80) {
        out.push_back(char(unit));
    } else if (unit < 0x800) {
        out.push_back(char(0xC0 | (unit >> 6)));
        out.push_back(char(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (unit >> 12)));
        out.push_back(char(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(char(0x80 | (unit & 0x3F)));
    }
}

} // namespace

std::optional<std::u16string> WrittenName(std::string_view windows1251)
{
    const Windows1251Table &table = CodePage();
    for (const char c : windows1251)
        if (!table.defined[static_cast<unsigned char>(c)])
            return std::nullopt;
    return FromWindows1251(windows1251);
}

std::u16string DiskName(std::string_view bytes)
{
    std::optional<std::u16string> utf8 = FromUtf8(bytes);
    return utf8 ? std::move(*utf8) : FromWindows1251(bytes);
}

NameKey KeyOf(std::u16string name)
{
    UpperCase(name);
    return name;
}

std::optional<NameKey> WrittenNameKey(std::string_view windows1251)
{
    std::optional<std::u16string> name = WrittenName(windows1251);
    if (!name)
        return std::nullopt;
    return KeyOf(std::move(*name));
}

NameKey DiskNameKey(std::string_view bytes)
{
    if (!IsAscii(bytes))
        return KeyOf(DiskName(bytes));
    NameKey key;
    key.reserve(bytes.size());
    for (const char c : bytes)
        key.push_back(AsciiUpper(c));
    return key;
}

bool DiskNameHasKey(std::string_view bytes, const NameKey &key)
{
    // Compared as decoded, without building the entry's key: a lookup that
    // lists a folder compares every entry.
    size_t k = 0;
    const auto next = [&](char16_t unit) {
        if (k >= key.size())
            return false;
        return UpperCaseUnit(unit) == key[k++];
    };
    if (IsAscii(bytes)) {
        if (bytes.size() != key.size())
            return false;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (AsciiUpper(bytes[i]) != key[i])
                return false;
        return true;
    }
    if (IsUtf8(bytes)) {
        const auto *s = reinterpret_cast<const uint8_t *>(bytes.data());
        const auto length = int32_t(bytes.size());
        for (int32_t i = 0; i < length;) {
            UChar32 c;
            U8_NEXT(s, i, length, c);
            if (c <= 0xFFFF ? !next(char16_t(c))
                            : !next(char16_t(U16_LEAD(c))) || !next(char16_t(U16_TRAIL(c))))
                return false;
        }
    } else {
        const Windows1251Table &table = CodePage();
        for (const char c : bytes)
            if (!next(table.units[static_cast<unsigned char>(c)]))
                return false;
    }
    return k == key.size();
}

bool KeyMatchesWildcard(std::u16string_view name, std::u16string_view pattern)
{
    size_t n = 0, p = 0;
    size_t starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

std::string ReadablePath(std::string_view path)
{
    std::string readable;
    readable.reserve(path.size());
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string_view component = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (IsUtf8(component)) {
            readable += component;
        } else {
            for (const char16_t unit : FromWindows1251(component))
                AppendUtf8(readable, unit);
        }
        if (slash == std::string_view::npos)
            return readable;
        readable += '/';
        start = slash + 1;
    }
}
