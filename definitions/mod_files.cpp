#include "mod_files.h"

#include "errors.h"
#include "read_only_file.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// Counts what is read of a file against its bound: a file may grow while
// it is read.
void Count(size_t &total, size_t got, const std::string &path)
{
    total += got;
    if (total > MaxDefinitionFileSize)
        throw InputOutputError::FileTooLarge(path, MaxDefinitionFileSize);
}

// Hands every line of the file at `path` to lineHandler; `buffer` holds
// ReadChunkSize bytes. Its shape once read whole.
FileShape ReadFile(const std::string &path, const LineHandler &lineHandler, char *buffer)
{
    ReadOnlyFile file(path);
    LineSplitter splitter(lineHandler, path);
    size_t total = 0;
    for (;;) {
        const size_t got = file.Read(buffer, ReadChunkSize);
        Count(total, got, path);
        if (got == 0) {
            splitter.Finish();
            break;
        }
        if (!splitter.Feed(buffer, got))
            break;
    }
    file.Close();
    return splitter.Shape();
}

} // namespace

std::string ReadDefinitionFile(const std::string &path)
{
    ReadOnlyFile file(path);
    std::string bytes;
    const std::unique_ptr<char[]> buffer(new char[ReadChunkSize]);
    size_t total = 0;
    for (;;) {
        const size_t got = file.Read(buffer.get(), ReadChunkSize);
        Count(total, got, path);
        if (got == 0)
            break;
        bytes.append(buffer.get(), got);
    }
    file.Close();
    return bytes;
}

void ForEachDefinitionFile(std::string_view pattern, const LineHandler &lineHandler)
{
    ForEachFileLines(
        pattern, [&lineHandler](const std::string &) { return lineHandler; }, RethrowFileError);
}

void ForEachFileLines(std::string_view pattern,
                      const std::function<LineHandler(const std::string &path)> &lineHandlerFor,
                      const FileErrorHandler &onError, const FileEndHandler &onEnd)
{
    const DefinitionListing listing = ListDefinitionFiles(pattern);
    if (listing.error != 0) {
        try {
            throw InputOutputError::FolderUnread(listing.error);
        } catch (const InputOutputError &error) {
            onError(listing.folder, error);
        }
    }
    const std::unique_ptr<char[]> buffer(new char[ReadChunkSize]);
    for (const std::string &path : listing.entries) {
        const LineHandler lineHandler = lineHandlerFor(path);
        try {
            const FileShape shape = ReadFile(path, lineHandler, buffer.get());
            if (onEnd)
                onEnd(path, shape);
        } catch (const InputOutputError &error) {
            onError(path, error);
        }
    }
}

void RethrowFileError(const std::string &, const InputOutputError &error)
{
    if (error.failure() != ReadFailure::NotRegular)
        throw;
}
