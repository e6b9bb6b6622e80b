#pragma once

// Lines that were meant for a reader but that no reader takes. The readers
// take a key only as written, at the start of the line, in lower case
// (item_lines.h, combination_lines.h); a line that says the same in another
// way is passed over in silence, and the lines after it then fill the
// previous item. The slips told apart here:
// - a reader's key in another letter case ("ID=", "Name=");
// - with spaces or tabs before it or before its "=" ("id =", " name=");
// - after a UTF-8 byte-order mark, at the start of a file;
// - misspelled: one slip away from a reader's key (a letter added, left out
//   or changed, or two neighbouring letters swapped: "icn=", "nmae="), two
//   for keys of five letters or more ("edtr="), and nearer to it than to
//   any key the game reads;
// and "combi=start" written in any of these ways, or with spaces after it.
//
// The game's definition files hold many more lines that are right: the
// game's other keys (GameKeys), comments, and whole "script=start" ...
// "script=end" blocks in the game's scripting language, with "=" signs of
// their own. None of these is a slip.

#include <cstddef>
#include <span>
#include <string_view>

#include "definition_places.h"

enum class KeySlip { None, ByteOrderMark, Spaces, LetterCase, Misspelled };

enum class DefinitionKind { Items, Combinations };

struct KeySlipFound {
    KeySlip slip = KeySlip::None;
    // What the line was likely meant to be: the reader's key with its "="
    // ("name="), or the whole line "combi=start".
    std::string_view meant;
    // What was written in its place, from the start of the line: the key
    // up to its "=", spaces (and a byte-order mark before it) included; the
    // whole line for "combi=start"; the mark alone where only the mark is
    // amiss.
    Span written;
};

// The keys of item and combination files that the game reads, in lower
// case, the readers' own included.
std::span<const std::string_view> GameKeys();

// One slip, in its least number of edits (optimal string alignment: a
// letter inserted, deleted or changed, two neighbours swapped), capped at
// `limit` + 1 for speed.
size_t KeyDistance(std::string_view a, std::string_view b, size_t limit);

// Finds the slips in the lines of one kind of file, file after file. Keeps
// whether a script block is open, which a file ends.
class KeySlipFinder {
public:
    explicit KeySlipFinder(DefinitionKind kind) : kind(kind) {}

    // The next line of the file; `number` counts from 1, and a new file
    // starts at 1.
    KeySlipFound Line(std::string_view line, size_t number);

private:
    DefinitionKind kind;
    bool inScript = false;
};
