#pragma once

// Whether reading the mod again could show anything new, told without
// reading it: the state of each file the views are built from, as stat()
// gives it, and the folders whose entries decide which files those are.
// Editors save in place, through a temporary file renamed over the old one,
// or by deleting and creating: each changes a file's size, times or inode.

#include <cstdint>
#include <string>
#include <vector>

struct FileState {
    std::string path; // on this system; for an icon not found, its mod path
    bool found = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified = 0; // nanoseconds
    int64_t changed = 0;  // nanoseconds
    int error = 0;        // a folder's: the errno of listing it

    bool operator==(const FileState &) const = default;
};

// The state of the file at `path` as stat() gives it now; not found when
// stat() fails.
FileState FileStateOf(std::string path);

// The working directory's sys folder and its definition files, in reading
// order.
std::vector<FileState> DefinitionFileStates();

struct ModInputs {
    std::vector<FileState> definitions; // as DefinitionFileStates gives them
    // Each distinct icon path that the rows name, in byte order (mod paths),
    // and the state of the file each leads to.
    std::vector<std::string> iconPaths;
    std::vector<FileState> icons;
    // The working directory, its sys folder, and each existing folder that
    // holds (or would hold) one of the icons; each once.
    std::vector<std::string> folders;
};

// Each distinct icon path that itemTable's rows name now, in byte order.
std::vector<std::string> IconPaths();

// The icons at these mod paths and the folders to watch for them, the
// definitions left out: for taking the icons' states when the tables are
// read, before any icon is decoded.
ModInputs IconInputs(std::vector<std::string> iconPaths);

// The inputs of the mod in the working directory, with the icons at these
// mod paths.
ModInputs ModInputsWith(std::vector<std::string> iconPaths);

// The same, the icons as the tables name them now.
ModInputs CurrentModInputs();
// The same, with the definition files' states as taken before their reading.
ModInputs CurrentModInputs(std::vector<FileState> definitions);

// The working directory as an absolute path: the shell's own name for it
// ($PWD), which keeps the links the user went through, when that names it,
// else the system's. "" when it has none (deleted meanwhile).
std::string WorkingFolder();

// Enters the folder at `path` again when it is no longer the working
// directory: a folder deleted and made again, or moved away and another
// copied in its place, leaves the process in the old one, and the mod is
// to be read at the path it was opened at. False when `path` leads to no
// folder (or to one that cannot be entered); the working directory then
// stays as it is.
bool FollowModFolder(const std::string &path);

// The nearest folder at or above `path` that exists, whose entries tell
// when the folder at `path` comes back; "/" at the last.
std::string NearestExistingFolder(const std::string &path);
