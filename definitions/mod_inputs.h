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

    bool operator==(const FileState &) const = default;
};

// The working directory's sys folder and its definition files, in reading
// order.
std::vector<FileState> DefinitionFileStates();

struct ModInputs {
    std::vector<FileState> definitions; // as DefinitionFileStates gives them
    // Each distinct icon path that itemTable's rows name, in byte order.
    std::vector<FileState> icons;
    // The working directory, its sys folder, and each existing folder that
    // holds (or would hold) an icon the rows name; each once.
    std::vector<std::string> folders;
};

// The inputs of the mod in the working directory, the icons as the tables
// name them now.
ModInputs CurrentModInputs();
// The same, with the definition files' states as taken before their reading.
ModInputs CurrentModInputs(std::vector<FileState> definitions);
