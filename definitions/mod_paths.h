#pragma once

// How a mod's paths, written on Windows, are found on this system. A mod path
// uses "\" (or "/") between components, and Windows finds it whatever the
// letter case; here each component is looked up in its folder without regard
// to ASCII letter case, the exactly written name winning where several differ
// only in case. Paths are relative to the working directory, the mod folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The path on this system of the regular file (or link to one) that the mod
// path names, or nothing when there is none: a missing component, a folder, a
// FIFO, a socket or a device all give nothing. An empty path gives nothing.
std::optional<std::string> FindModFile(std::string_view modPath);

// The regular files (and links to them) of the folder that `pattern` names,
// whose names match the pattern's last component, where "*" stands for any
// run of characters and letter case does not matter. Hidden entries (names
// starting with ".") and every other kind of entry are left out. Ordered as
// Windows lists them: by name compared after ASCII upper-casing, byte by byte.
// A missing folder gives an empty list. Returns paths on this system.
std::vector<std::string> FindDefinitionFiles(std::string_view pattern);
