#pragma once

// A definition file's text as an editor has it, and the conversions between
// an editor's positions and the bytes the readers walk.
//
// An editor shows a file decoded (as Windows-1251, when it is set up so) and
// counts positions by lines (ended by LF, CR LF or a lone CR) and, within a
// line, by UTF-16 code units or UTF-8 bytes, as the client and server agreed.
// The readers walk Windows-1251 bytes, one byte a character. The text is kept
// as UTF-8, as the editor sends it; its Windows-1251 form has one byte per
// character, so a byte offset there is a character offset here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class PositionEncoding { Utf16, Utf8 };

// A position as the protocol gives it: a line and a character within it,
// both from 0.
struct TextPosition {
    int64_t line = 0;
    int64_t character = 0;

    bool operator==(const TextPosition &) const = default;
};

class DocumentText {
public:
    DocumentText() = default;
    explicit DocumentText(std::string utf8);

    // The text of a file's bytes, decoded as Windows-1251.
    static DocumentText FromWindows1251(std::string_view bytes);

    const std::string &Utf8() const { return text; }
    // The text as the readers walk it; made when first asked for.
    const std::string &Windows1251() const;

    size_t LineCount() const { return lineStarts.size(); }
    // A line's text, without its line break; "" past the last.
    std::string_view Line(size_t line) const;

    // The byte offset in Utf8() of a position. A line past the last is the
    // end of the text; a character past its line's end is the line's end
    // (before its line break), as the protocol asks; a position inside a
    // character counts as the character's start.
    size_t OffsetOf(TextPosition position, PositionEncoding encoding) const;
    // The position of a byte offset in Utf8().
    TextPosition PositionOf(size_t offset, PositionEncoding encoding) const;

    // The position of a character counted from the start of the text, as a
    // byte of Windows1251() is.
    TextPosition PositionOfCharacter(size_t character, PositionEncoding encoding) const;
    // The character (a byte offset in Windows1251()) at a position.
    size_t CharacterAt(TextPosition position, PositionEncoding encoding) const;

    // Replaces the text between two positions, as an incremental change.
    void Replace(TextPosition start, TextPosition end, std::string_view with,
                 PositionEncoding encoding);

private:
    void IndexLines();
    // The line holding byte `offset`.
    size_t LineOfOffset(size_t offset) const;
    size_t LineEnd(size_t line) const; // before its line break

    std::string text;
    std::vector<size_t> lineStarts{0}; // byte offsets
    // Characters before each line, for the readers' offsets.
    std::vector<size_t> lineCharacters{0};
    // Whether each line is ASCII alone, where a character is a byte and a
    // unit in either encoding, so nothing need be counted.
    std::vector<bool> lineAscii{true};
    mutable std::string windows1251;
    mutable bool windows1251Made = false;
};
