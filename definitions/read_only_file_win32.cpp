#include "read_only_file.h"

#include <cstdint>

#include <windows.h>

#include "errors.h"
#include "mod_files.h"

// Opened once, and looked at through the same handle, so it is the very file
// that was looked at. Windows lists no named pipe or device in a folder, so
// only a folder or a link leading nowhere is met in a mod; every other kind
// is refused all the same. Others may write, rename and delete the file
// while it is read, as on Linux: an editor's save never fails for it.
ReadOnlyFile::ReadOnlyFile(const std::string &path)
{
    const std::wstring wide = WidePath(path.c_str());
    HANDLE file = CreateFileW(
        wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const int error = ErrnoOfWindowsError(GetLastError());
        struct stat link;
        if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            throw InputOutputError::BrokenLink(error);
        throw InputOutputError(error);
    }
    // A constructor that throws runs no destructor: the handle is closed
    // here then, or the file stays held (a server would hold one more at
    // every check, and the file could not be deleted for good meanwhile).
    auto refuse = [file](const InputOutputError &error) {
        CloseHandle(file);
        throw error;
    };
    BY_HANDLE_FILE_INFORMATION about;
    if (!GetFileInformationByHandle(file, &about))
        refuse(InputOutputError(ErrnoOfWindowsError(GetLastError())));
    if (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        refuse(InputOutputError::NotRegular(S_IFDIR));
    if (GetFileType(file) != FILE_TYPE_DISK)
        refuse(InputOutputError::NotRegular(S_IFCHR));
    const uint64_t size = (uint64_t(about.nFileSizeHigh) << 32) | about.nFileSizeLow;
    if (size > MaxDefinitionFileSize)
        refuse(InputOutputError::FileTooLarge(path, MaxDefinitionFileSize));
    handle = file;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (handle)
        CloseHandle(handle);
}

size_t ReadOnlyFile::Read(char *buffer, size_t size)
{
    DWORD got = 0;
    const DWORD asked = size > 0x40000000 ? 0x40000000 : DWORD(size);
    if (!ReadFile(handle, buffer, asked, &got, nullptr))
        throw InputOutputError(ErrnoOfWindowsError(GetLastError()));
    return got;
}

void ReadOnlyFile::Close()
{
    HANDLE closing = handle;
    handle = nullptr;
    if (!CloseHandle(closing))
        throw InputOutputError(ErrnoOfWindowsError(GetLastError()));
}
