#pragma once

// Where the definitions come from: the file and line of what chose each row
// of the tables, kept beside them so that a modder can be sent to the line.
// The check and the readers name places alike.

#include <cstddef>
#include <string>
#include <vector>

#include "definitions.h"

// A place in the definition files: the index of the file in a list of files
// (in reading order) and the line's number from 1; 0 for the file as a whole,
// or, in DefinitionPlaces, for no place known.
struct LinePlace {
    size_t file = 0;
    size_t line = 0;
};

// A stretch of one line: its first byte (from 0) and its length in bytes;
// a length of 0 stands for the whole line.
struct Span {
    size_t start = 0;
    size_t length = 0;

    bool operator==(const Span &) const = default;
};

// The place of line `number` of `file`, appending `file` to `files` unless
// it is the last one there: the scan reads each file once, to its end,
// before the next, so a file is only ever the last one or new.
LinePlace PlaceIn(std::vector<std::string> &files, const std::string &file, size_t number);

// The "req=" and "gen=" lines of one combination whose entries the reader
// stored, by position; line 0 where it stored none.
struct EntryPlaces {
    LinePlace requirements[EntryPositions];
    LinePlace products[EntryPositions];
};

// Filled by the readers: for each item row the last "id=" line that chose
// it, for each combination its "combi=start" line and the lines of its
// entries. The files are the paths as FindDefinitionFiles gave them,
// relative to the mod folder.
struct DefinitionPlaces {
    std::vector<std::string> files;
    std::vector<LinePlace> items = std::vector<LinePlace>(MaxItemId + 1);
    std::vector<LinePlace> combinations = std::vector<LinePlace>(MaxCombinations + 1);
    // By combination number, as far as combinations with entries were read:
    // a mod pays only for the combinations it has.
    std::vector<EntryPlaces> entries;
};

extern DefinitionPlaces definitionPlaces;
