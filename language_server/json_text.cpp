/*
 * Streams JSON text into a string without building a tree. A stack of flags, one for each open
 * object or array, records whether a member has been written, so that Separate can put commas
 * between members. afterKey holds back the comma for the value that follows a key. Callers must
 * pair each Open with a Close and follow each Key with exactly one value; nothing here checks
 * that.
 */
#include "json_text.h"

#include <charconv>

void JsonText::Separate()
{
    // The value after a key takes no comma and is not a new member, since the key was already
    // counted.
    if (afterKey) {
        afterKey = false;
        return;
    }
    // At the top level the stack is empty and no comma is written.
    if (!hasMember.empty()) {
        if (hasMember.back())
            out += ',';
        hasMember.back() = true;
    }
}

JsonText &JsonText::Open(char bracket)
{
    Separate();
    out += bracket;
    hasMember.push_back(false);
    return *this;
}

JsonText &JsonText::Close(char bracket)
{
    // No Separate here: a closing bracket follows the last member directly.
    out += bracket;
    hasMember.pop_back();
    return *this;
}

JsonText &JsonText::Key(std::string_view name)
{
    // String adds the comma and counts the key as the member.
    String(name);
    out += ':';
    afterKey = true;
    return *this;
}

JsonText &JsonText::String(std::string_view text)
{
    Separate();
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (size_t i = 0; i < text.size();) {
        // A run of what goes as it is, appended at once.
        size_t plain = i;
        // Bytes from 0x20 to 0x7F, apart from the quote and the backslash, pass as they are and
        // are appended as one run.
        while (plain < text.size() && bytes[plain] >= 0x20 && bytes[plain] < 0x80 &&
               bytes[plain] != '"' && bytes[plain] != '\\')
            ++plain;
        if (plain > i) {
            out.append(text.data() + i, plain - i);
            i = plain;
            continue;
        }
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += char(c);
            } else if (c < 0x20) {
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 15];
            } else {
                out += char(c);
            }
            ++i;
            continue;
        }
        // A well-formed sequence goes as it is; anything else as U+FFFD.
        size_t length = 0;
        uint32_t lowest = 0;
        // The lead bytes 0xC0, 0xC1 and 0xF5 through 0xFF get length 0 and so count as invalid.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            lowest = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            lowest = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            lowest = 0x10000;
        }
        // A sequence cut short by the end of the text is invalid.
        bool valid = length > 0 && i + length <= text.size();
        uint32_t code = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; valid && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                valid = false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), surrogate code points and
        // values above U+10FFFF.
        valid = valid && code >= lowest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Only the lead byte is replaced. The following bytes are examined anew, so each bad
            // byte gives one U+FFFD.
            ++i;
        }
    }
    out += '"';
    return *this;
}

JsonText &JsonText::Number(int64_t number)
{
    Separate();
    // 24 bytes hold any int64 in decimal: at most 20 characters with the sign.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, size_t(end - digits));
    return *this;
}

JsonText &JsonText::Bool(bool value)
{
    Separate();
    out += value ? "true" : "false";
    return *this;
}

JsonText &JsonText::Null()
{
    Separate();
    out += "null";
    return *this;
}

JsonText &JsonText::Raw(std::string_view json)
{
    Separate();
    // The text goes in unchecked, so it must be exactly one complete JSON value.
    out += json;
    return *this;
}
