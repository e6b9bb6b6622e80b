#pragma once

// One mod as the language server knows it: its definition files, each with
// the text it has now (the editor's, for a file open in it; else the
// disk's), and what reading them all says, through the check. Reading is
// done again, whole, whenever a text or a file changes: a mod is small
// enough that this costs a few milliseconds, and one reading of all files
// in order is what keeps every file's answers right (a file goes on with
// the row or combination the previous one left).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cross_reference.h"
#include "definition_check.h"
#include "definition_index.h"
#include "document_text.h"
#include "mod_check.h"
#include "mod_inputs.h"

// Where a document the editor has open is on the disk: a definition file is
// matched to it by this, whatever path leads to either.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
    bool operator<(const FileIdentity &other) const
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};
std::optional<FileIdentity> IdentityOf(const std::string &path);

// A definition file of the mod, in reading order.
struct ModFile {
    std::string path;  // as the scan gives it, relative to the mod folder
    std::string uri;   // the editor's, when open; else made from the path
    bool items = true; // an item file, else a combination file
    std::optional<FileIdentity> identity;
    // The text the readers walked, and where each of their lines begins in
    // it; null when the file could not be read.
    const DocumentText *text = nullptr;
    struct LineStart {
        size_t origin = 0;
        size_t length = 0;
        bool exact = true; // no lone CR was dropped from it
    };
    std::vector<LineStart> lines; // reader line n at n - 1
};

// What reading a mod's files says.
struct ModAnalysis {
    bool isMod = false; // it has a sys folder
    std::vector<ModFile> files;
    CheckResult check;
    DefinitionIndex index;
    // What makes and what needs each item, built at the first question: an
    // edit's diagnostics need none of it.
    const CrossReference &Uses() const;
    // result.files (the check's file numbers) to files.
    std::vector<size_t> fileOfCheckFile;
    // The folders whose entries decide the mod's files and icons.
    std::vector<std::string> folders;

    // The file of `path` (on this system, absolute), or null.
    const ModFile *FileByUri(const std::string &uri) const;
    size_t FileNumber(const ModFile &file) const { return size_t(&file - files.data()); }
    // The check's number of one of `files`, or SIZE_MAX when it has none.
    size_t CheckFileOf(size_t file) const;

private:
    mutable std::optional<CrossReference> uses;
};

// A place in a mod file as an editor counts: from the readers' line and the
// bytes of a span of it.
struct TextRange {
    TextPosition start;
    TextPosition end;
};
TextRange RangeOf(const ModFile &file, size_t line, Span span, PositionEncoding encoding);
// The readers' line (from 1) and byte column of an editor's position; line
// 0 when the file has no such line.
struct ReaderPlace {
    size_t line = 0;
    size_t column = 0;
};
ReaderPlace ReaderPlaceOf(const ModFile &file, TextPosition position, PositionEncoding encoding);
