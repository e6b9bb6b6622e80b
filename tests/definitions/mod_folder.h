#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// ReadBoth and DumpTables, which tests of a mod folder use with it.
#include "tables_dump.h"

// A mod folder made for one test in a fresh temporary folder, which is the
// working directory while the object lives, as the program expects.
class ModFolder {
public:
    ModFolder();
    ~ModFolder();
    ModFolder(const ModFolder &) = delete;
    ModFolder &operator=(const ModFolder &) = delete;

    // Writes `bytes` at the relative `path` ("/" separated), making folders.
    void Write(const std::string &path, std::string_view bytes) const;
    void MakeFolder(const std::string &path) const;
    void MakeFifo(const std::string &path) const;
    // A socket's entry, left behind by a socket bound to it and closed.
    void MakeSocket(const std::string &path) const;
    void MakeSymlink(const std::string &path, const std::string &target) const;

    const std::filesystem::path &Root() const { return root; }

private:
    std::filesystem::path root;
    std::filesystem::path previous;
};
