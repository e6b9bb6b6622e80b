/*
 * Decodes file names from Windows-1251 or UTF-8 bytes and upper-cases them into NameKey strings,
 * so names can be compared as keys. WrittenNameKey and DiskNameKey both end in KeyOf, which maps
 * each code unit through SimpleUpperCase. DiskNameHasKey walks an entry's decoded units against an
 * existing key instead. KeyMatchesWildcard works on two keys that are already built, and
 * ReadablePath turns each path component into UTF-8 for display without making keys.
 */
#include "windows_names.h"

#include "unicode_tables.h"

namespace {

bool IsAscii(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Only a–z change; every other byte is widened as it is, so callers use this only after IsAscii
// has passed.
char16_t AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char16_t(c - 'a' + 'A') : char16_t(c);
}

// One code unit at a time, as the Windows table does.
char16_t UpperCaseUnit(char16_t unit)
{
    return SimpleUpperCase(unit);
}

// Each unit is mapped on its own, so the key is always exactly as long as the name.
void UpperCase(std::u16string &text)
{
    for (char16_t &unit : text)
        unit = UpperCaseUnit(unit);
}

// One unit gives one to three bytes, e.g. U+0416 gives 0xC0|(0x416>>6) = D0 and then 0x80|0x16 =
// 96.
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

// Every byte is checked before any decoding, so one undefined byte anywhere gives nothing; an
// empty name passes and gives an empty string.
std::optional<std::u16string> WrittenName(std::string_view windows1251)
{
    for (const char c : windows1251)
        if (!IsWindows1251Defined(static_cast<unsigned char>(c)))
            return std::nullopt;
    return DecodeWindows1251(windows1251);
}

std::u16string DiskName(std::string_view bytes)
{
    return DecodeUtf8OrWindows1251(bytes);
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
    // An ASCII name skips decoding, since each byte is then its own code unit.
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
    // Consumes the key one unit at a time; a name longer than the key fails as soon as k reaches
    // key.size(), e.g. "abc" against "AB" on its third unit.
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
        for (size_t i = 0; i < bytes.size();) {
            const auto c = char32_t(NextUtf8(bytes, i));
            // A supplementary code point is split into its surrogate pair, e.g. U+1F600 gives
            // 0xD7C0+0x7D = D83D and 0xDC00|0x200 = DE00.
            if (c <= 0xFFFF
                    ? !next(char16_t(c))
                    : !next(char16_t(0xD7C0 + (c >> 10))) || !next(char16_t(0xDC00 | (c & 0x3FF))))
                return false;
        }
    } else {
        for (const char c : bytes)
            if (!next(Windows1251Unit(static_cast<unsigned char>(c))))
                return false;
    }
    // A name shorter than the key leaves k short, e.g. "ab" against "ABC" ends with k = 2 and
    // fails.
    return k == key.size();
}

// Greedy matching with one backtrack point. The last '*' seen records where it matched, and on a
// mismatch that star swallows one more name unit and matching resumes after it. E.g. "ABC" against
// "A*C": 'B' fails against 'C', so the star takes 'B' and 'C' then matches.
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
    // Once the name is used up, only trailing stars may remain, so "AB" fits "AB**".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// Splits on '/', keeping every slash, so "a/" gives "a/" and an empty path gives an empty string.
std::string ReadablePath(std::string_view path)
{
    std::string readable;
    readable.reserve(path.size());
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string_view component = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // A component that is already valid UTF-8 is copied as it is; only the others are decoded,
        // so one path can mix both encodings.
        if (IsUtf8(component)) {
            readable += component;
        } else {
            for (const char16_t unit : DecodeWindows1251(component))
                AppendUtf8(readable, unit);
        }
        if (slash == std::string_view::npos)
            return readable;
        readable += '/';
        start = slash + 1;
    }
}
