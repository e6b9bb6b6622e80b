#include "read_only_file.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"
#include "mod_files.h"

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

// Without /proc (a bare container) the path is opened again, not
// waiting should it have become a FIFO, and must lead to the same file.
int OpenWithoutProc(const std::string &path, const struct stat &looked)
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

} // namespace

// The entry is first looked at through a descriptor that only locates it
// (O_PATH): a FIFO or a device is never opened to read, which could wait for
// a writer or set the device going. The file is then opened again through
// that descriptor, so it is the very file that was looked at, even should
// the entry be replaced meanwhile.
ReadOnlyFile::ReadOnlyFile(const std::string &path)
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

ReadOnlyFile::~ReadOnlyFile()
{
    if (fd >= 0)
        close(fd);
}

size_t ReadOnlyFile::Read(char *buffer, size_t size)
{
    for (;;) {
        const ssize_t got = read(fd, buffer, size);
        if (got >= 0)
            return static_cast<size_t>(got);
        if (errno != EINTR)
            throw InputOutputError(errno);
    }
}

void ReadOnlyFile::Close()
{
    const int closing = fd;
    fd = -1;
    if (close(closing) != 0 && errno != EINTR)
        throw InputOutputError(errno);
}
