#pragma once

// The readers' handling of single lines, apart from finding and reading the
// files: ReadItemFiles and ReadCombinationFiles hand these to the scan.
// Exposed for the fuzzers, which feed lines without a mod folder.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "line_rules.h"

// Writes the line into itemTable at currentIndex, or moves currentIndex.
void HandleItemLine(std::string_view line);

// A handler with fresh combination reader state (both entry positions 0);
// it writes combiTable at currentIndex, which the caller sets to 0 first.
LineHandler MakeCombinationLineHandler();

// The same with each line's place, which ReadItemFiles and
// ReadCombinationFiles note in definitionPlaces: a line `number` (from 1)
// of the file at `path`, as ForEachNumberedLine hands it over.
using NumberedLineHandler =
    std::function<void(const std::string &path, size_t number, std::string_view line)>;
void ReadItemLine(const std::string &path, size_t number, std::string_view line);
NumberedLineHandler MakeCombinationFileReader();
