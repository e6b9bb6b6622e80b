#pragma once

// How a mod's paths, written on Windows, are found on this system. A mod path
// uses "\" (or "/") between components, and Windows finds it whatever the
// letter case; here each component is looked up in its folder without regard
// to ASCII letter case, the exactly written name winning where several differ
// only in case. Paths are relative to the working directory, the mod folder.

#include <functional>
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

// Calls lineHandler with every line of every file that FindDefinitionFiles
// gives for `pattern`, file by file, each file read to its end and closed
// before the next is opened.
//
// Line rules: a line ends at LF or CR LF, neither being part of it; a lone CR
// is dropped; Ctrl-Z (26) at the start of a line ends the file, inside a line
// it drops itself and the rest of the line (where a second Ctrl-Z ends the
// file); the last line needs no line end; empty lines are handed over as such.
// The text handed over is valid only during the call.
//
// Throws InputOutputError when a file cannot be opened or read; whatever
// lineHandler throws ends the scan too. Either way the file is closed.
using LineHandler = std::function<void(std::string_view line)>;
void ForEachDefinitionFile(std::string_view pattern, const LineHandler &lineHandler);

// Splits a whole file's bytes by the line rules above. The scan's own line
// reader works on chunks; this is the same state machine, for callers that
// hold the bytes already (tests, fuzzers).
void ForEachLine(std::string_view bytes, const LineHandler &lineHandler);
