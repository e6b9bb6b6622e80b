#pragma once

// The POSIX calls the shared code makes on the file system, on Windows:
// given to every file of ours in the Windows build before anything else, so
// that the readers, the check and the server stay one code. Paths are UTF-8,
// as on Linux, and reach Win32's wide-character calls as UTF-16, so that a
// Cyrillic file name is found whatever the system's ANSI code page (the C
// runtime's own narrow calls would go through it). An absolute path may be
// written "/C:/..." as a "file:" URI holds it; "/" and "\" both separate.
//
// What Windows has not: named pipes, sockets and devices are never folder
// entries, so every entry is a folder, a file or (not followed) a link, and
// readlink() names no target.

#ifndef _WIN32
#error "posix_on_windows.h is for the Windows build only"
#endif

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include <direct.h>
#include <dirent.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#ifndef S_IFLNK
#define S_IFLNK 0xA000
#endif
#ifndef S_IFSOCK
#define S_IFSOCK 0xC000
#endif
#ifndef S_ISLNK
#define S_ISLNK(m) (((m)&S_IFMT) == S_IFLNK)
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(m) (((m)&S_IFMT) == S_IFSOCK)
#endif

// A path of ours as Win32 takes it.
std::wstring WidePath(const char *utf8);
// A name or path of Win32's as UTF-8.
std::string Utf8OfWide(const wchar_t *wide, size_t length);
// Whether the entry at `path` exists with its last name spelt exactly so
// (letter case included) on the disk.
bool ExistsAsSpelt(const char *path);
// The errno that stands for a Win32 error.
int ErrnoOfWindowsError(unsigned long error);

// What stat() tells: the volume's serial number and the file's index stand
// for the device and the inode, so that a file replaced by another is seen.
struct kettrow_stat {
    uint64_t st_dev = 0;
    uint64_t st_ino = 0;
    unsigned st_mode = 0;
    int64_t st_size = 0;
    timespec st_mtim{};
    timespec st_ctim{};
};
int kettrow_stat(const char *path, struct kettrow_stat *info);
int kettrow_lstat(const char *path, struct kettrow_stat *info);

struct kettrow_dirent {
    char d_name[4 * 260];
};
struct kettrow_dir;
kettrow_dir *kettrow_opendir(const char *path);
kettrow_dirent *kettrow_readdir(kettrow_dir *dir);
int kettrow_closedir(kettrow_dir *dir);

int kettrow_chdir(const char *path);
// The working directory as "/C:/..." with "/" between names, malloc()ed.
char *kettrow_getcwd(char *buffer, size_t size);
ssize_t kettrow_readlink(const char *path, char *target, size_t size);

// The environment as POSIX sets it, for the language's variables.
inline int setenv(const char *name, const char *value, int overwrite)
{
    if (!overwrite && std::getenv(name))
        return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}
inline int unsetenv(const char *name)
{
    return _putenv_s(name, "") == 0 ? 0 : -1;
}

#define stat kettrow_stat
#define lstat kettrow_lstat
#define DIR kettrow_dir
#define dirent kettrow_dirent
#define opendir kettrow_opendir
#define readdir kettrow_readdir
#define closedir kettrow_closedir
#define chdir kettrow_chdir
#define getcwd kettrow_getcwd
#define readlink kettrow_readlink
