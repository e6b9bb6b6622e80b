/*
 * Implements the POSIX file calls on Win32's wide-character API: each UTF-8 path goes through
 * WidePath to UTF-16, and ErrnoOfWindowsError turns Win32 errors into errno. stat and lstat share
 * StatusOf, which opens the entry without access and fills kettrow_stat from its handle. A
 * kettrow_dir wraps a FindFirstFileExW search, so opendir must come before readdir, and closedir
 * frees it. getcwd gives the directory back in the "/C:/..." form that WidePath accepts.
 */
#include "posix_on_windows.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <windows.h>

namespace {

// Closes the handle when it leaves scope, so each early return of StatusOf releases it.
// INVALID_HANDLE_VALUE marks a handle that was never opened.
struct Handle {
    HANDLE handle;
    explicit Handle(HANDLE handle) : handle(handle) {}
    ~Handle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
};

// Sets errno from the Win32 error and returns -1, so a caller can return the result directly as
// its POSIX failure.
int FailWith(DWORD error)
{
    errno = ErrnoOfWindowsError(error);
    return -1;
}

int64_t Nanoseconds(const FILETIME &time)
{
    // From 100-nanosecond ticks since 1601 to nanoseconds since 1970.
    const uint64_t ticks = (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // A FILETIME equal to the offset gives 0, the start of 1970, and one tick more gives 100.
    return (int64_t(ticks) - 116444736000000000LL) * 100;
}

timespec TimeOf(int64_t nanoseconds)
{
    timespec time{};
    time.tv_sec = time_t(nanoseconds / 1'000'000'000);
    time.tv_nsec = long(nanoseconds % 1'000'000'000);
    return time;
}

int StatusOf(const char *path, struct kettrow_stat *info, bool followLinks)
{
    const std::wstring wide = WidePath(path);
    // Access 0: only the attributes are asked for, which a file locked by
    // another program or one without read permission still gives.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (!followLinks)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const Handle file(CreateFileW(wide.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, flags, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE)
        return FailWith(GetLastError());
    BY_HANDLE_FILE_INFORMATION about;
    if (!GetFileInformationByHandle(file.handle, &about))
        return FailWith(GetLastError());
    *info = {};
    info->st_dev = about.dwVolumeSerialNumber;
    info->st_ino = (uint64_t(about.nFileIndexHigh) << 32) | about.nFileIndexLow;
    info->st_size = int64_t((uint64_t(about.nFileSizeHigh) << 32) | about.nFileSizeLow);
    // Without following links, a reparse point is reported as a link before its directory bit is
    // looked at. A junction to a folder is therefore S_IFLNK to lstat but S_IFDIR to stat.
    if (!followLinks && (about.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        info->st_mode = S_IFLNK;
    else if (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        info->st_mode = S_IFDIR;
    else if (GetFileType(file.handle) == FILE_TYPE_DISK)
        info->st_mode = S_IFREG;
    else
        info->st_mode = S_IFCHR;
    info->st_mtim = TimeOf(Nanoseconds(about.ftLastWriteTime));
    // The change time, which a rename or new attributes set too, where the
    // file system keeps one; else the last write's.
    FILE_BASIC_INFO basic;
    if (GetFileInformationByHandleEx(file.handle, FileBasicInfo, &basic, sizeof basic)) {
        FILETIME changed;
        // ChangeTime is counted in the same 100-nanosecond ticks as a FILETIME, so it is split
        // into the two halves and converted the same way.
        changed.dwLowDateTime = DWORD(basic.ChangeTime.QuadPart);
        changed.dwHighDateTime = DWORD(uint64_t(basic.ChangeTime.QuadPart) >> 32);
        info->st_ctim = TimeOf(Nanoseconds(changed));
    } else {
        info->st_ctim = info->st_mtim;
    }
    return 0;
}

} // namespace

std::wstring WidePath(const char *utf8)
{
    // Only a letter followed by ':' after the first "/" is stripped, and it must end the path or
    // be followed by a separator. "/C:" and "/c:\x" lose the slash, but "/C:x" does not.
    std::string_view path = utf8;
    // "/C:/mods" (a URI's path) is "C:/mods".
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':' &&
        ((path[1] >= 'A' && path[1] <= 'Z') || (path[1] >= 'a' && path[1] <= 'z')) &&
        (path.size() == 3 || path[3] == '/' || path[3] == '\\'))
        path.remove_prefix(1);
    if (path.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), wide.data(), length);
    // "C:" alone is the drive's working directory, not its root.
    if (wide.size() == 2 && wide[1] == L':')
        wide += L'\\';
    return wide;
}

std::string Utf8OfWide(const wchar_t *wide, size_t length)
{
    if (length == 0)
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide, int(length), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, int(length), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

bool ExistsAsSpelt(const char *path)
{
    const std::wstring wide = WidePath(path);
    const size_t slash = wide.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
    // A drive, ".", ".." and what ends in a separator name no entry to spell.
    if (name.empty() || name == L"." || name == L".." || name.back() == L':') {
        struct kettrow_stat info;
        return kettrow_lstat(path, &info) == 0;
    }
    // No Windows name holds a wildcard, which the search would take as one.
    if (name.find_first_of(L"*?") != std::wstring::npos)
        return false;
    WIN32_FIND_DATAW found;
    // The search matches the name whatever its case but returns it as stored on disk, so comparing
    // the two tells whether the spelling is exact: "ITEMS.INF" finds "items.inf" yet compares
    // unequal.
    const HANDLE find =
        FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return name == found.cFileName;
}

int ErrnoOfWindowsError(unsigned long error)
{
    // Any Win32 error not listed becomes EIO. Missing names, paths and drives all become ENOENT,
    // and locks and sharing conflicts become EACCES.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

int kettrow_stat(const char *path, struct kettrow_stat *info)
{
    return StatusOf(path, info, true);
}

int kettrow_lstat(const char *path, struct kettrow_stat *info)
{
    return StatusOf(path, info, false);
}

// `pending` is true while `found` holds a FindFirstFileExW result that readdir has not yet
// returned. `entry` is the one buffer that every readdir overwrites and returns, so a returned
// entry holds only until the next call.
struct kettrow_dir {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    bool pending = true;
    kettrow_dirent entry{};
};

kettrow_dir *kettrow_opendir(const char *path)
{
    std::wstring pattern = WidePath(*path ? path : ".");
    // A file gives ENOTDIR, as opendir's does, not "not found".
    const DWORD attributes = GetFileAttributesW(pattern.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        FailWith(GetLastError());
        return nullptr;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return nullptr;
    }
    // A separator is added only when missing, so "C:\" and "mods" become the searches "C:\*" and
    // "mods\*".
    if (pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    auto dir = std::make_unique<kettrow_dir>();
    dir->find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &dir->found,
                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (dir->find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            FailWith(error);
            return nullptr;
        }
        dir->pending = false; // a drive's empty root: nothing at all
    }
    return dir.release();
}

kettrow_dirent *kettrow_readdir(kettrow_dir *dir)
{
    // The first call returns what opendir found, and later calls fetch the next entry.
    // ERROR_NO_MORE_FILES ends the listing without setting errno, as the end of readdir does.
    if (!dir->pending) {
        if (dir->find == INVALID_HANDLE_VALUE)
            return nullptr;
        if (!FindNextFileW(dir->find, &dir->found)) {
            const DWORD error = GetLastError();
            if (error != ERROR_NO_MORE_FILES)
                errno = ErrnoOfWindowsError(error);
            return nullptr;
        }
    }
    dir->pending = false;
    const std::string name = Utf8OfWide(dir->found.cFileName, wcslen(dir->found.cFileName));
    const size_t length = std::min(name.size(), sizeof dir->entry.d_name - 1);
    std::memcpy(dir->entry.d_name, name.data(), length);
    dir->entry.d_name[length] = '\0';
    return &dir->entry;
}

int kettrow_closedir(kettrow_dir *dir)
{
    if (dir->find != INVALID_HANDLE_VALUE)
        FindClose(dir->find);
    delete dir;
    return 0;
}

int kettrow_chdir(const char *path)
{
    const std::wstring wide = WidePath(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    if (!SetCurrentDirectoryW(wide.c_str()))
        return FailWith(GetLastError());
    return 0;
}

char *kettrow_getcwd(char *buffer, size_t size)
{
    // Called with no buffer, this returns the length including the terminating NUL, while the
    // second call returns it without the NUL. A result not below the first count therefore means
    // the directory changed between the two calls.
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring wide(length, L'\0');
    const DWORD got = GetCurrentDirectoryW(length, wide.data());
    if (got == 0 || got >= length) {
        FailWith(GetLastError());
        return nullptr;
    }
    wide.resize(got);
    std::string path = Utf8OfWide(wide.data(), wide.size());
    for (char &c : path)
        if (c == '\\')
            c = '/';
    // A drive path gains the leading "/" of a URI path and loses a trailing slash except at a
    // drive root: "C:\mods\" becomes "/C:/mods", and "C:\" becomes "/C:/".
    if (path.size() >= 2 && path[1] == ':')
        path = '/' + path;
    if (path.size() > 4 && path.back() == '/')
        path.pop_back();
    if (buffer) {
        if (path.size() + 1 > size) {
            errno = ERANGE;
            return nullptr;
        }
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return buffer;
    }
    // With no buffer, the result is malloc()ed for the caller to free, and a failed allocation
    // returns null.
    char *copy = static_cast<char *>(std::malloc(path.size() + 1));
    if (copy)
        std::memcpy(copy, path.c_str(), path.size() + 1);
    return copy;
}

ssize_t kettrow_readlink(const char *, char *, size_t)
{
    // Windows links name no target here, so every call fails with EINVAL, as readlink does on an
    // entry that is not a link.
    errno = EINVAL;
    return -1;
}
