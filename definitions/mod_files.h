#pragma once

// Reading a mod's definition files: every file that a pattern finds (see
// mod_paths.h), line by line (see line_rules.h).

#include <cstddef>
#include <functional>
#include <optional>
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

// The bytes of the definition file at `path` (a path on this system), read
// as ForEachDefinitionFile reads a file; nothing when it is no longer a
// regular file once opened. Throws InputOutputError as ForEachDefinitionFile does.
std::optional<std::string> ReadDefinitionFile(const std::string &path);

using FileErrorHandler = std::function<void(const std::string &path, const InputOutputError &)>;

// Calls lineHandlerFor with the path of every file that FindDefinitionFiles
// gives for `pattern`, then hands every line of that file to the handler it
// returned. A file that cannot be opened, read or closed is handed to onError
// and the scan goes on with the next file; the lines read before the error
// have been handed over. onError is called while the error is being handled:
// it may rethrow it.
void ForEachFileLines(std::string_view pattern,
                      const std::function<LineHandler(const std::string &path)> &lineHandlerFor,
                      const FileErrorHandler &onError);

// As ForEachDefinitionFile, with each line's place: lineHandler is called as
// lineHandler(path, number, line) with the path of its file as
// FindDefinitionFiles gives it and its number in that file, counting from 1.
// Files that cannot be read go to onError as in ForEachFileLines. A template,
// so that a line costs the readers no more than without its place.
template <typename NumberedLineHandler>
void ForEachNumberedLine(std::string_view pattern, const NumberedLineHandler &lineHandler,
                         const FileErrorHandler &onError)
{
    ForEachFileLines(
        pattern,
        [&lineHandler](const std::string &path) -> LineHandler {
            return [&lineHandler, &path, number = size_t(0)](std::string_view line) mutable {
                lineHandler(path, ++number, line);
            };
        },
        onError);
}

// An onError that ends the scan with the error, as ForEachDefinitionFile does.
void RethrowFileError(const std::string &path, const InputOutputError &error);
