#pragma once

// Reading a mod's definition files: every file that a pattern finds (see
// mod_paths.h), line by line (see line_rules.h).
//
// Only regular files are read: an entry that is or leads to anything else (a
// FIFO, a socket, a device) is looked at without being opened to read, so it
// can neither hold the scan up nor be changed by being opened. A file may
// hold up to MaxDefinitionFileSize bytes, each line up to MaxLineLength: a
// larger one is refused before it is read, a longer line as soon as it
// passes the bound, in time and memory that do not grow with the file.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "line_rules.h"
#include "mod_paths.h"

// The largest definition file read, in bytes. The game's own files are tens
// of kilobytes, a large mod's a few hundred: this is over a hundred times
// that, and a file of a million short lines still fits.
constexpr size_t MaxDefinitionFileSize = 64 * 1024 * 1024;

class InputOutputError;

// Calls lineHandler with every line of every file that ListDefinitionFiles
// gives for `pattern`, file by file, each file read to its end and closed
// before the next is opened. An entry that is not a regular file (see
// ReadFailure::NotRegular) is passed over.
//
// Throws InputOutputError when the folder cannot be listed, or a file cannot
// be opened or read, is a link that leads nowhere, or is beyond the bounds;
// whatever lineHandler throws ends the scan too. Either way the file is
// closed.
void ForEachDefinitionFile(std::string_view pattern, const LineHandler &lineHandler);

// The bytes of the definition file at `path` (a path on this system), for a
// caller that holds a file's text whole (the language server): opened as
// ForEachDefinitionFile opens a file, within the same size. Throws
// InputOutputError as ForEachDefinitionFile does, and for what is no regular
// file (ReadFailure::NotRegular) too; its lines are not split here, so the
// line bound is met by whoever splits them (ForEachLineWithOrigin).
std::string ReadDefinitionFile(const std::string &path);

// Told of every entry that is not read, and why (ReadFailure): the folder
// (its path) that cannot be listed, a file that is not regular, cannot be
// read or is beyond the bounds.
using FileErrorHandler = std::function<void(const std::string &path, const InputOutputError &)>;
// Told of every file read to its end, after its last line.
using FileEndHandler = std::function<void(const std::string &path, const FileShape &shape)>;

// Calls lineHandlerFor with the path of every file that ListDefinitionFiles
// gives for `pattern`, then hands every line of that file to the handler it
// returned, then calls onEnd (when given). The folder that cannot be listed,
// and each file that cannot be read (see FileErrorHandler), are handed to
// onError and the scan goes on with the next file; the lines read before
// the error have been handed over. onError is called while the error is
// being handled: it may rethrow it.
void ForEachFileLines(std::string_view pattern,
                      const std::function<LineHandler(const std::string &path)> &lineHandlerFor,
                      const FileErrorHandler &onError, const FileEndHandler &onEnd = {});

// As ForEachDefinitionFile, with each line's place: lineHandler is called as
// lineHandler(path, number, line) with the path of its file as
// ListDefinitionFiles gives it and its number in that file, counting from 1.
// Files that cannot be read go to onError as in ForEachFileLines. A template,
// so that a line costs the readers no more than without its place.
template <typename NumberedLineHandler>
void ForEachNumberedLine(std::string_view pattern, const NumberedLineHandler &lineHandler,
                         const FileErrorHandler &onError, const FileEndHandler &onEnd = {})
{
    ForEachFileLines(
        pattern,
        [&lineHandler](const std::string &path) -> LineHandler {
            return [&lineHandler, &path, number = size_t(0)](std::string_view line) mutable {
                lineHandler(path, ++number, line);
            };
        },
        onError, onEnd);
}

// An onError that ends the scan with the error, as ForEachDefinitionFile
// does; it passes over an entry that is not a regular file.
void RethrowFileError(const std::string &path, const InputOutputError &error);
