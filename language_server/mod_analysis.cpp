/*
 * Maps between an editor's positions and the readers' lines and byte columns of a mod file, finds
 * a mod's files by URI, and builds the cross reference on demand. IdentityOf pairs a path's device
 * and inode, so a file matches whatever path names it. RangeOf and ReaderPlaceOf work in opposite
 * directions over ModFile::lines. On an exact line, a byte column is a plain offset into the
 * Windows-1251 text; on any other line, the lone CRs the readers dropped are stepped over while
 * counting.
 */
#include "mod_analysis.h"

#include <algorithm>

#include <sys/stat.h>

std::optional<FileIdentity> IdentityOf(const std::string &path)
{
    struct stat info;
    // stat follows symbolic links, so a link and its target get one identity; any failure, such as
    // a missing file, gives no identity at all.
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{uint64_t(info.st_dev), uint64_t(info.st_ino)};
}

const ModFile *ModAnalysis::FileByUri(const std::string &uri) const
{
    for (const ModFile &file : files)
        if (file.uri == uri)
            return &file;
    return nullptr;
}

const CrossReference &ModAnalysis::Uses() const
{
    // Built at the first call and kept in the mutable `uses`, so later calls return the same
    // object. Combination 0 is skipped, and only converted facts are added, from products and
    // requirements alike.
    if (!uses) {
        uses.emplace();
        for (size_t n = 1; n < index.combinations.size(); ++n)
            for (const auto *entries :
                 {&index.combinations[n].products, &index.combinations[n].requirements})
                for (const size_t at : *entries) {
                    const Fact &fact = index.facts[at];
                    if (fact.converted)
                        uses->Add(int(n), fact.entry, fact.item, fact.stay);
                }
    }
    return *uses;
}

size_t ModAnalysis::CheckFileOf(size_t file) const
{
    for (size_t i = 0; i < fileOfCheckFile.size(); ++i)
        if (fileOfCheckFile[i] == file)
            return i;
    return SIZE_MAX;
}

namespace {

// The character of the file (a byte of its Windows-1251 text) at byte
// `column` of a reader's line.
size_t CharacterOf(const ModFile &file, const ModFile::LineStart &line, size_t column)
{
    column = std::min(column, line.length);
    // When no lone CR was dropped from the line, the reader's byte column is simply an offset from
    // the line's origin.
    if (line.exact)
        return line.origin + column;
    const std::string &bytes = file.text->Windows1251();
    size_t at = line.origin;
    // Otherwise the text is walked, counting only bytes the reader kept: a CR not followed by LF
    // was dropped, so it is passed without counting. Example: text "a\rb" from origin 0 with
    // column 2 steps a (1), passes the CR, steps b (2) and returns 3.
    for (size_t kept = 0; kept < column && at < bytes.size(); ++at) {
        const bool loneCr = bytes[at] == '\r' && !(at + 1 < bytes.size() && bytes[at + 1] == '\n');
        if (!loneCr)
            ++kept;
    }
    return at;
}

} // namespace

TextRange RangeOf(const ModFile &file, size_t line, Span span, PositionEncoding encoding)
{
    if (!file.text || line == 0 || line > file.lines.size())
        return {};
    const ModFile::LineStart &start = file.lines[line - 1];
    // A span of length 0 stands for the whole line, from column 0 to the line's length.
    const size_t from = span.length ? span.start : 0;
    const size_t to = span.length ? span.start + span.length : start.length;
    return {file.text->PositionOfCharacter(CharacterOf(file, start, from), encoding),
            file.text->PositionOfCharacter(CharacterOf(file, start, to), encoding)};
}

ReaderPlace ReaderPlaceOf(const ModFile &file, TextPosition position, PositionEncoding encoding)
{
    // A line past the text's last holds nothing, whatever clamping says.
    if (!file.text || file.lines.empty() || position.line < 0 ||
        size_t(position.line) >= file.text->LineCount())
        return {};
    const size_t character = file.text->CharacterAt(position, encoding);
    // The lines are in rising origin order, so upper_bound finds the first line starting after the
    // character; the line before it holds the position.
    const auto after = std::upper_bound(
        file.lines.begin(), file.lines.end(), character,
        [](size_t at, const ModFile::LineStart &line) { return at < line.origin; });
    if (after == file.lines.begin())
        return {};
    const ModFile::LineStart &line = *(after - 1);
    size_t column = character - line.origin;
    if (!line.exact) {
        const std::string &bytes = file.text->Windows1251();
        column = 0;
        // The reverse of CharacterOf's count: lone CRs between the line's origin and the character
        // add nothing to the column.
        for (size_t at = line.origin; at < character && at < bytes.size(); ++at)
            if (!(bytes[at] == '\r' && !(at + 1 < bytes.size() && bytes[at + 1] == '\n')))
                ++column;
    }
    // An editor's position is never inside a line break: past the line's
    // end is text the readers drop, as after a Ctrl-Z.
    if (column > line.length)
        return {};
    // The distance to the line after the one found is the found line's 1-based reader number.
    return {size_t(after - file.lines.begin()), column};
}
