/*
 * Keeps a document's UTF-8 text with a per-line index that IndexLines rebuilds after construction
 * and after every Replace: each line's byte start, the characters before it and whether it is all
 * ASCII. Editor positions become byte offsets by walking a line's UTF-8 sequences and adding up
 * their units in the agreed encoding. Readers' character offsets are counted with the same
 * SequenceLength, and a CR LF counts as two characters, so they match a Windows-1251 form of one
 * byte a character. That form is built when first asked for and kept until the next Replace.
 */
#include "document_text.h"

#include <algorithm>

#include "windows_text.h"

namespace {

// The length of the UTF-8 sequence that begins with `lead`; a byte that
// begins none counts as one character of its own, as Utf8ToWindows1251 does.
size_t SequenceLength(const std::string &text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else if (lead >= 0xE0)
        length = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC2)
        length = 2;
    // A sequence cut off by the end of the text, or one whose following bytes are not all
    // continuation bytes, falls back to one byte, so a walk always moves forward and never reads
    // past the text.
    if (at + length > text.size())
        return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

// The units of one character in the encoding.
size_t Units(size_t sequenceLength, PositionEncoding encoding)
{
    if (encoding == PositionEncoding::Utf8)
        return sequenceLength;
    // Only a four-byte sequence encodes a code point above the Basic Multilingual Plane, which
    // UTF-16 writes as a surrogate pair; every other sequence, a lone invalid byte included, is
    // one unit.
    return sequenceLength == 4 ? 2 : 1;
}

} // namespace

DocumentText::DocumentText(std::string utf8) : text(std::move(utf8))
{
    IndexLines();
}

DocumentText DocumentText::FromWindows1251(std::string_view bytes)
{
    DocumentText document(Windows1251ToUtf8(bytes));
    // Windows1251() then returns the file's bytes as read, not a re-encoding, until a Replace
    // clears the flag.
    document.windows1251.assign(bytes);
    document.windows1251Made = true;
    return document;
}

const std::string &DocumentText::Windows1251() const
{
    if (!windows1251Made) {
        windows1251 = Utf8ToWindows1251(text);
        windows1251Made = true;
    }
    return windows1251;
}

void DocumentText::IndexLines()
{
    lineStarts.assign(1, 0);
    lineCharacters.assign(1, 0);
    lineAscii.assign(1, true);
    size_t characters = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            lineAscii.back() = false;
        if (c == '\n' || c == '\r') {
            const size_t breakLength =
                (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            i += breakLength;
            characters += breakLength;
            lineStarts.push_back(i);
            lineCharacters.push_back(characters);
            lineAscii.push_back(true);
            continue;
        }
        // An ASCII byte skips the lookup; any other byte advances by its whole sequence and counts
        // as one character.
        i += static_cast<unsigned char>(c) < 0x80 ? 1 : SequenceLength(text, i);
        ++characters;
    }
}

size_t DocumentText::LineEnd(size_t line) const
{
    // A trailing LF and then a CR before it are dropped; the last line never holds a break, since
    // every break starts a new line.
    size_t end = line + 1 < lineStarts.size() ? lineStarts[line + 1] : text.size();
    if (end > lineStarts[line] && text[end - 1] == '\n')
        --end;
    if (end > lineStarts[line] && text[end - 1] == '\r')
        --end;
    return end;
}

std::string_view DocumentText::Line(size_t line) const
{
    if (line >= lineStarts.size())
        return {};
    return std::string_view(text).substr(lineStarts[line], LineEnd(line) - lineStarts[line]);
}

size_t DocumentText::LineOfOffset(size_t offset) const
{
    // lineStarts[0] is 0, so upper_bound never returns begin and the subtraction cannot wrap; an
    // offset equal to a line's start belongs to that line.
    return size_t(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) -
                  lineStarts.begin()) -
           1;
}

size_t DocumentText::OffsetOf(TextPosition position, PositionEncoding encoding) const
{
    // A line before the first is clamped to the text's start and one after the last to its end, so
    // every protocol position maps into the text.
    if (position.line < 0)
        return 0;
    if (size_t(position.line) >= lineStarts.size())
        return text.size();
    const size_t line = size_t(position.line);
    const size_t end = LineEnd(line);
    size_t at = lineStarts[line];
    int64_t units = 0;
    while (at < end) {
        const size_t length = SequenceLength(text, at);
        const auto unitsHere = int64_t(Units(length, encoding));
        // Stops before a character that would pass the requested column, so a column inside a
        // surrogate pair lands on the pair's start and a negative column on the line's start. In
        // UTF-8, for "aб" and character 2: 'a' makes 1, б would make 3 > 2, so the offset is 1.
        if (units + unitsHere > position.character)
            break;
        units += unitsHere;
        at += length;
    }
    return at;
}

TextPosition DocumentText::PositionOf(size_t offset, PositionEncoding encoding) const
{
    // An offset past the text is clamped to its end, which lies on the last line.
    offset = std::min(offset, text.size());
    const size_t line = LineOfOffset(offset);
    int64_t units = 0;
    for (size_t at = lineStarts[line]; at < offset;) {
        const size_t length = SequenceLength(text, at);
        units += int64_t(Units(length, encoding));
        at += length;
    }
    return {int64_t(line), units};
}

TextPosition DocumentText::PositionOfCharacter(size_t character, PositionEncoding encoding) const
{
    // Each break adds at least one character, so lineCharacters strictly grows and upper_bound
    // minus one finds the line that holds the character; a character past the text falls on the
    // last line.
    const size_t line =
        size_t(std::upper_bound(lineCharacters.begin(), lineCharacters.end(), character) -
               lineCharacters.begin()) -
        1;
    size_t at = lineStarts[line];
    const size_t next = line + 1 < lineStarts.size() ? lineStarts[line + 1] : text.size();
    // On an ASCII line the column is the distance from the line's first character. It is capped at
    // the line's length, so break characters and characters past the text sit at the line's end.
    if (lineAscii[line]) {
        const size_t column = std::min(character - lineCharacters[line], LineEnd(line) - at);
        return {int64_t(line), int64_t(column)};
    }
    int64_t units = 0;
    // Never walks past the next line's start, so a count beyond this line stops inside its break.
    for (size_t left = character - lineCharacters[line]; left > 0 && at < next; --left) {
        const size_t length = SequenceLength(text, at);
        units += int64_t(Units(length, encoding));
        at += length;
    }
    // A character of the line break itself stands at the line's end.
    const size_t end = LineEnd(line);
    // In UTF-16, for the line "бa\r\n" and its fourth character (the LF), the walk passes б, a and
    // CR to byte 4, which is past the end at 3, so the answer is PositionOf(3), column 2.
    if (at > end)
        return PositionOf(end, encoding);
    return {int64_t(line), units};
}

size_t DocumentText::CharacterAt(TextPosition position, PositionEncoding encoding) const
{
    const size_t offset = OffsetOf(position, encoding);
    const size_t line = LineOfOffset(offset);
    size_t characters = lineCharacters[line];
    // OffsetOf never stops inside a break, so this counts the characters before the position on
    // its own line; a line past the last gives the text's end and so the total count.
    for (size_t at = lineStarts[line]; at < offset; at += SequenceLength(text, at))
        ++characters;
    return characters;
}

void DocumentText::Replace(TextPosition start, TextPosition end, std::string_view with,
                           PositionEncoding encoding)
{
    size_t from = OffsetOf(start, encoding);
    size_t to = OffsetOf(end, encoding);
    // A reversed range is put in order rather than refused.
    if (to < from)
        std::swap(from, to);
    text.replace(from, to - from, with);
    // Each edit drops the cached Windows-1251 form and rescans the whole text for the line index.
    windows1251Made = false;
    IndexLines();
}
