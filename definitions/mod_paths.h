#pragma once

// How a mod's paths, written on Windows, are found on this system. A mod path
// uses "\" (or "/") between components, and Windows finds it whatever the
// letter case. Here each component is taken as Windows-1251 and looked up in
// its folder as Windows would, letter case ignored in every script (see
// windows_names.h for how names are decoded and compared). Where several
// entries differ only in case or encoding, the exactly written bytes win, then
// a name in the written case, then the one with the lowest bytes. Paths are relative to
// the working directory, the mod folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The path on this system of the regular file (or link to one) that the mod
// path names, or nothing when there is none: a missing component, a folder, a
// FIFO, a socket or a device all give nothing. An empty path gives nothing.
std::optional<std::string> FindModFile(std::string_view modPath);

// The entry that the mod path names, whatever it is: its path on this system
// and the S_IFMT bits of what it is or leads to, 0 for a link that leads
// nowhere or to itself; nothing when there is no such entry. For telling
// why FindModFile finds no file.
struct ModEntry {
    std::string path;
    unsigned type = 0;
};
std::optional<ModEntry> FindModEntry(std::string_view modPath);

// The folder (or link to one) that the mod path of a folder names, or
// nothing when there is none; "" names the working directory.
std::optional<std::string> FindModFolder(std::string_view modPath);

// The regular files (and links to them) of the folder that `pattern` names,
// whose names match the pattern's last component, where "*" stands for any
// run of characters and letter case does not matter (the same decoding and
// comparison as above). Hidden entries (names starting with ".") and every
// other kind of entry are left out. Ordered as NTFS lists them: by name
// upper-cased as UTF-16 code units, compared unit by unit, so "items_z.inf"
// comes before the Cyrillic "items_а.inf", which comes before "items_б.inf".
// A missing folder gives an empty list. Returns paths on this system.
std::vector<std::string> FindDefinitionFiles(std::string_view pattern);

// What FindDefinitionFiles looks at, for a scan that says why it does not
// read an entry: the folder that `pattern` names, the error met listing it,
// and every entry that matches and is neither hidden nor a folder (or a link
// to one), whatever it is or leads to (a FIFO, a socket, a device, a link that
// leads nowhere or to itself), in the same order. Nothing is opened but the
// folder.
struct DefinitionListing {
    std::string folder; // on this system; "" when the pattern's folder is missing
    int error = 0;      // errno when the folder is there but cannot be listed
    std::vector<std::string> entries;
};
DefinitionListing ListDefinitionFiles(std::string_view pattern);

// Whether the working directory holds a "sys" folder (or a link to one),
// letter case ignored as above: what makes it a mod folder. A folder that
// cannot be listed holds none.
bool HasSysFolder();
