#include "mod_files.h"

#include "errors.h"

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ReadOnlyFile {
public:
    // O_NONBLOCK: should the entry have turned into a FIFO since the scan
    // looked at it, the open must not wait for a writer.
    explicit ReadOnlyFile(const std::string &path)
        : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))
    {
        if (fd < 0)
            throw InputOutputError(errno);
    }
    ~ReadOnlyFile()
    {
        if (fd >= 0)
            close(fd);
    }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool IsRegular() const
    {
        struct stat info;
        return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    }

    // Bytes read, 0 at the end of the file.
    size_t Read(char *buffer, size_t size)
    {
        for (;;) {
            const ssize_t got = read(fd, buffer, size);
            if (got >= 0)
                return static_cast<size_t>(got);
            if (errno != EINTR)
                throw InputOutputError(errno);
        }
    }

    void Close()
    {
        const int closing = fd;
        fd = -1;
        if (close(closing) != 0 && errno != EINTR)
            throw InputOutputError(errno);
    }

private:
    int fd;
};

// Hands every line of the file at `path` to lineHandler; `buffer` holds
// ReadChunkSize bytes.
void ReadFile(const std::string &path, const LineHandler &lineHandler, char *buffer)
{
    ReadOnlyFile file(path);
    if (!file.IsRegular())
        return;
    LineSplitter splitter(lineHandler);
    for (;;) {
        const size_t got = file.Read(buffer, ReadChunkSize);
        if (got == 0) {
            splitter.Finish();
            break;
        }
        if (!splitter.Feed(buffer, got))
            break;
    }
    file.Close();
}

} // namespace

std::optional<std::string> ReadDefinitionFile(const std::string &path)
{
    ReadOnlyFile file(path);
    if (!file.IsRegular())
        return std::nullopt;
    std::string bytes;
    const std::unique_ptr<char[]> buffer(new char[ReadChunkSize]);
    for (;;) {
        const size_t got = file.Read(buffer.get(), ReadChunkSize);
        if (got == 0)
            break;
        bytes.append(buffer.get(), got);
    }
    file.Close();
    return bytes;
}

void ForEachDefinitionFile(std::string_view pattern, const LineHandler &lineHandler)
{
    const std::unique_ptr<char[]> buffer(new char[ReadChunkSize]);
    for (const std::string &path : FindDefinitionFiles(pattern))
        ReadFile(path, lineHandler, buffer.get());
}

void ForEachFileLines(std::string_view pattern,
                      const std::function<LineHandler(const std::string &path)> &lineHandlerFor,
                      const FileErrorHandler &onError)
{
    const std::unique_ptr<char[]> buffer(new char[ReadChunkSize]);
    for (const std::string &path : FindDefinitionFiles(pattern)) {
        const LineHandler lineHandler = lineHandlerFor(path);
        try {
            ReadFile(path, lineHandler, buffer.get());
        } catch (const InputOutputError &error) {
            onError(path, error);
        }
    }
}

void RethrowFileError(const std::string &, const InputOutputError &)
{
    throw;
}
