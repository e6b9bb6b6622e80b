#include "mod_files.h"

#include "errors.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int Get() const { return fd; }
    int Release() { return std::exchange(fd, -1); }

private:
    int fd;
};

// A regular file opened for reading. The entry is first looked at through
// a descriptor that only locates it (O_PATH): a FIFO or a device is never
// opened to read, which could wait for a writer or set the device going.
// The file is then opened again through that descriptor, so it is the very
// file that was looked at, even should the entry be replaced meanwhile.
class ReadOnlyFile {
public:
    // Throws InputOutputError: NotRegular for an entry of another kind,
    // BrokenLink for a link that cannot be followed, FileTooLarge beyond
    // the bound, System when it cannot be opened.
    explicit ReadOnlyFile(const std::string &path)
    {
        const Descriptor located(open(path.c_str(), O_PATH | O_CLOEXEC));
        if (located.Get() < 0) {
            const int error = errno;
            struct stat link;
            if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
                throw InputOutputError::BrokenLink(error);
            throw InputOutputError(error);
        }
        struct stat info;
        if (fstat(located.Get(), &info) != 0)
            throw InputOutputError(errno);
        if (!S_ISREG(info.st_mode))
            throw InputOutputError::NotRegular(unsigned(info.st_mode & S_IFMT));
        if (uint64_t(info.st_size) > MaxDefinitionFileSize)
            throw InputOutputError::FileTooLarge(path, MaxDefinitionFileSize);
        const std::string again = "/proc/self/fd/" + std::to_string(located.Get());
        fd = open(again.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0 && errno == ENOENT)
            fd = OpenWithoutProc(path, info);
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
    // Without /proc (a bare container) the path is opened again, not
    // waiting should it have become a FIFO, and must lead to the same file.
    static int OpenWithoutProc(const std::string &path, const struct stat &looked)
    {
        Descriptor opened(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (opened.Get() < 0)
            return -1;
        struct stat info;
        if (fstat(opened.Get(), &info) != 0)
            return -1;
        if (info.st_dev != looked.st_dev || info.st_ino != looked.st_ino)
            throw InputOutputError(ENOENT);
        return opened.Release();
    }

    int fd = -1;
};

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
