/*
 * Gives each test a fresh temporary folder as its working directory. The constructor creates and
 * enters it, remembering the previous directory, and the destructor returns there and deletes the
 * whole tree. The Write and Make methods place files, folders, pipes, sockets and links at paths
 * relative to that root.
 */
#include "mod_folder.h"

#include <cstdlib>
#include <stdexcept>

#include "test_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

ModFolder::ModFolder() : previous(std::filesystem::current_path())
{
#ifdef _WIN32
    // No mkdtemp: a name of our own, until one is new.
    for (unsigned attempt = 0;; ++attempt) {
        // The name joins the process id, a random number and the attempt count; create_directory
        // returns false when the name exists, so the loop tries the next count.
        root = std::filesystem::temp_directory_path() /
               ("kettrow-mod-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(std::rand()) + "-" + std::to_string(attempt));
        if (std::filesystem::create_directory(root))
            break;
    }
#else
    // mkdtemp overwrites the trailing XXXXXX in place, hence the writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "kettrow-mod-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    root = pattern;
#endif
    std::filesystem::current_path(root);
}

ModFolder::~ModFolder()
{
    // A destructor must not throw: the folder we came from may be one this
    // process can no longer enter.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(root, ignored);
}

void ModFolder::Write(const std::string &path, std::string_view bytes) const
{
    WriteFile(root / path, bytes);
}

void ModFolder::MakeFolder(const std::string &path) const
{
    std::filesystem::create_directories(root / path);
}

void ModFolder::MakeFifo(const std::string &path) const
{
    ::MakeFifo(root / path);
}

void ModFolder::MakeSocket(const std::string &path) const
{
    ::MakeSocket(root / path);
}

void ModFolder::MakeSymlink(const std::string &path, const std::string &target) const
{
    const std::filesystem::path link = root / path;
    std::filesystem::create_directories(link.parent_path());
    // A relative target resolves from the link's own folder, not from root.
    std::filesystem::create_symlink(target, link);
}
