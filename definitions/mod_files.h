#pragma once

// Reading a mod's definition files: every file that a pattern finds (see
// mod_paths.h), line by line (see line_rules.h).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "line_rules.h"
#include "mod_paths.h"

// Calls lineHandler with every line of every file that FindDefinitionFiles
// gives for `pattern`, file by file, each file read to its end and closed
// before the next is opened. An entry that is no longer a regular file when
// it is opened is skipped.
//
// Throws InputOutputError when a file cannot be opened or read; whatever
// lineHandler throws ends the scan too. Either way the file is closed.
void ForEachDefinitionFile(std::string_view pattern, const LineHandler &lineHandler);

class InputOutputError;

// A line with where it stands: the path of its file as FindDefinitionFiles
// gives it, and its number in that file, counting from 1.
using NumberedLineHandler =
    std::function<void(const std::string &path, size_t number, std::string_view line)>;
using FileErrorHandler = std::function<void(const std::string &path, const InputOutputError &)>;

// As ForEachDefinitionFile, with each line's place, but a file that cannot be
// opened, read or closed is handed to onError and the scan goes on with the
// next file; the lines read before the error have been handed over.
void ForEachNumberedLine(std::string_view pattern, const NumberedLineHandler &lineHandler,
                         const FileErrorHandler &onError);
