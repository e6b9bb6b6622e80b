#pragma once

// A definition file opened for reading, the platform's way (POSIX or Win32):
// a regular file only, within MaxDefinitionFileSize.

#include <cstddef>
#include <string>

class ReadOnlyFile {
public:
    // Throws InputOutputError: NotRegular for an entry of another kind,
    // BrokenLink for a link that cannot be followed, FileTooLarge beyond
    // the bound, System when it cannot be opened.
    explicit ReadOnlyFile(const std::string &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // Bytes read, 0 at the end of the file.
    size_t Read(char *buffer, size_t size);

    void Close();

private:
#ifdef _WIN32
    void *handle = nullptr;
#else
    int fd = -1;
#endif
};
