#include "mod_files.h"

#include "errors.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char CtrlZ = 26;
constexpr size_t ReadChunkSize = 64 * 1024;

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// The order in which Windows lists a folder: names compared after
// upper-casing, byte by byte (so "_" (95) sorts after "." (46) and "-" (45),
// and after the upper-cased letters). Names equal but for case, which Windows
// cannot hold side by side, are ordered by their bytes so the order is fixed.
bool ListedBefore(std::string_view a, std::string_view b)
{
    const auto upperLess = [](char x, char y) {
        return static_cast<unsigned char>(AsciiUpper(x)) <
               static_cast<unsigned char>(AsciiUpper(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), upperLess))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), upperLess))
        return false;
    return a < b;
}

// "*" stands for any run of characters, letter case ignored.
bool MatchesWildcard(std::string_view name, std::string_view pattern)
{
    size_t n = 0, p = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && AsciiUpper(pattern[p]) == AsciiUpper(name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

class DirectoryReader {
public:
    explicit DirectoryReader(const std::string &folder) : dir(opendir(folder.c_str())) {}
    ~DirectoryReader()
    {
        if (dir)
            closedir(dir);
    }
    DirectoryReader(const DirectoryReader &) = delete;
    DirectoryReader &operator=(const DirectoryReader &) = delete;

    // Every name in the folder but "." and ".."; nothing for a folder that
    // cannot be listed.
    template <typename Visit> void ForEachName(Visit visit)
    {
        if (!dir)
            return;
        while (const dirent *entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                visit(name);
        }
    }

private:
    DIR *dir;
};

std::string Join(const std::string &folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    if (folder.back() == '/')
        return folder + std::string(name);
    return folder + "/" + std::string(name);
}

bool Exists(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The entry of `folder` that `name` names whatever its letter case: the exact
// name when it exists, else the first of the case-insensitive matches in the
// listing order, so the choice does not depend on the file system's order.
std::optional<std::string> FindEntry(const std::string &folder, std::string_view name)
{
    const std::string exact = Join(folder, name);
    if (name == "." || name == ".." || Exists(exact))
        return exact;
    std::optional<std::string> best;
    DirectoryReader(folder.empty() ? "." : folder).ForEachName([&](std::string_view entry) {
        if (EqualIgnoringCase(entry, name) && (!best || ListedBefore(entry, *best)))
            best = std::string(entry);
    });
    if (!best)
        return std::nullopt;
    return Join(folder, *best);
}

// Splits a mod path at "\" and "/". A leading separator makes it absolute;
// empty components (doubled separators) are skipped.
std::vector<std::string_view> SplitModPath(std::string_view path, bool &absolute)
{
    absolute = !path.empty() && (path.front() == '\\' || path.front() == '/');
    std::vector<std::string_view> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// Resolves all components but the last `keep`, which are handed back as
// written; nothing when a folder on the way is missing.
std::optional<std::string> ResolveFolders(const std::vector<std::string_view> &components,
                                          size_t keep, bool absolute)
{
    std::string folder = absolute ? "/" : "";
    for (size_t i = 0; i + keep < components.size(); ++i) {
        std::optional<std::string> next = FindEntry(folder, components[i]);
        if (!next)
            return std::nullopt;
        folder = std::move(*next);
    }
    return folder;
}

// The line rules as a state machine over chunks of a file, so that lines of
// any length cross chunk borders and the file never has to be held whole. A
// line that lies whole inside a chunk is handed over in place; only a line
// cut by a chunk border or by a lone CR is gathered in `carried`.
class LineSplitter {
public:
    explicit LineSplitter(const LineHandler &handler) : handler(handler) {}

    // Feeds the next bytes; false once a Ctrl-Z has ended the file.
    bool Feed(const char *data, size_t size)
    {
        size_t i = 0;
        if (pendingCr && size > 0) {
            pendingCr = false;
            if (data[0] == '\n') {
                EmitCarried();
                i = 1;
            }
            // Otherwise the CR was a lone one, dropped; the line goes on.
        }
        size_t segment = i; // start of the current line's bytes in this chunk
        while (i < size) {
            if (skippingRest) {
                while (i < size && data[i] != '\n' && data[i] != CtrlZ)
                    ++i;
                if (i == size)
                    return true;
                if (data[i] == CtrlZ)
                    return EndOfFile();
                skippingRest = false;
                segment = ++i;
                continue;
            }
            size_t j = SkipOrdinary(data, i, size);
            while (j < size && !IsSpecial(data[j]))
                j = SkipOrdinary(data, j + 1, size);
            if (j > i)
                lineStarted = true;
            if (j == size)
                break;
            if (data[j] == '\n') {
                Emit(data + segment, j - segment);
                segment = i = j + 1;
            } else if (data[j] == '\r') {
                lineStarted = true;
                if (j + 1 == size) {
                    carried.append(data + segment, j - segment);
                    pendingCr = true;
                    return true;
                }
                if (data[j + 1] == '\n') {
                    Emit(data + segment, j - segment);
                    segment = i = j + 2;
                } else {
                    carried.append(data + segment, j - segment);
                    segment = i = j + 1;
                }
            } else { // Ctrl-Z
                if (!lineStarted)
                    return EndOfFile();
                Emit(data + segment, j - segment);
                skippingRest = true;
                i = j + 1;
            }
        }
        if (!skippingRest && size > segment)
            carried.append(data + segment, size - segment);
        return true;
    }

    // The end of the file: the last line needs no line end.
    void Finish()
    {
        if (!fileEnded && !skippingRest && lineStarted)
            EmitCarried();
    }

private:
    static bool IsSpecial(char c) { return c == '\n' || c == '\r' || c == CtrlZ; }

    // The bytes that end or cut a line all lie below 27, which text rarely
    // holds: eight bytes at a time are tested for any byte below 27.
    static size_t SkipOrdinary(const char *data, size_t from, size_t size)
    {
        constexpr uint64_t ones = 0x0101010101010101u;
        constexpr uint64_t highs = 0x8080808080808080u;
        while (from + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, data + from, 8);
            const uint64_t low = (word - ones * (CtrlZ + 1)) & ~word & highs;
            if (low != 0) {
                // On a little-endian machine the lowest flag marks the first
                // byte below 27 exactly: only flags above a true one, where
                // its borrow went, can be false.
                if constexpr (std::endian::native == std::endian::little)
                    return from + static_cast<size_t>(std::countr_zero(low) / 8);
                break;
            }
            from += 8;
        }
        while (from < size && static_cast<unsigned char>(data[from]) > CtrlZ)
            ++from;
        return from;
    }

    bool EndOfFile()
    {
        fileEnded = true;
        return false;
    }

    void Emit(const char *bytes, size_t size)
    {
        if (carried.empty()) {
            lineStarted = false;
            handler(std::string_view(bytes, size));
            return;
        }
        carried.append(bytes, size);
        EmitCarried();
    }

    void EmitCarried()
    {
        lineStarted = false;
        handler(carried);
        carried.clear();
    }

    const LineHandler &handler;
    std::string carried;
    bool lineStarted = false; // a byte of the current line has been read
    bool pendingCr = false;   // the chunk ended on a CR
    bool skippingRest = false;
    bool fileEnded = false; // by a Ctrl-Z
};

class ReadOnlyFile {
public:
    // O_NONBLOCK: should the entry have turned into a FIFO since the scan
    // looked at it, the open must not wait for a writer.
    explicit ReadOnlyFile(const std::string &path)
        : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))
    {
        if (fd < 0)
            throw InputOutputError(errno);
    }
    ~ReadOnlyFile()
    {
        if (fd >= 0)
            close(fd);
    }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool IsRegular() const
    {
        struct stat info;
        return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    }

    // Bytes read, 0 at the end of the file.
    size_t Read(char *buffer, size_t size)
    {
        for (;;) {
            const ssize_t got = read(fd, buffer, size);
            if (got >= 0)
                return static_cast<size_t>(got);
            if (errno != EINTR)
                throw InputOutputError(errno);
        }
    }

    void Close()
    {
        const int closing = fd;
        fd = -1;
        if (close(closing) != 0 && errno != EINTR)
            throw InputOutputError(errno);
    }

private:
    int fd;
};

} // namespace

std::optional<std::string> FindModFile(std::string_view modPath)
{
    // A trailing separator names a folder, never a file.
    if (modPath.empty() || modPath.back() == '\\' || modPath.back() == '/')
        return std::nullopt;
    bool absolute = false;
    const std::vector<std::string_view> components = SplitModPath(modPath, absolute);
    if (components.empty())
        return std::nullopt;
    const std::optional<std::string> folder = ResolveFolders(components, 1, absolute);
    if (!folder)
        return std::nullopt;
    const std::optional<std::string> file = FindEntry(*folder, components.back());
    if (!file || !IsRegularFile(*file))
        return std::nullopt;
    return file;
}

std::vector<std::string> FindDefinitionFiles(std::string_view pattern)
{
    bool absolute = false;
    const std::vector<std::string_view> components = SplitModPath(pattern, absolute);
    if (components.empty())
        return {};
    const std::optional<std::string> folder = ResolveFolders(components, 1, absolute);
    if (!folder)
        return {};

    const std::string_view wildcard = components.back();
    std::vector<std::string> names;
    DirectoryReader(folder->empty() ? "." : *folder).ForEachName([&](std::string_view name) {
        if (name.front() != '.' && MatchesWildcard(name, wildcard) &&
            IsRegularFile(Join(*folder, name)))
            names.emplace_back(name);
    });
    std::sort(names.begin(), names.end(), ListedBefore);

    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string &name : names)
        paths.push_back(Join(*folder, name));
    return paths;
}

void ForEachDefinitionFile(std::string_view pattern, const LineHandler &lineHandler)
{
    const std::unique_ptr<char[]> buffer(new char[ReadChunkSize]);
    for (const std::string &path : FindDefinitionFiles(pattern)) {
        ReadOnlyFile file(path);
        if (!file.IsRegular())
            continue;
        LineSplitter splitter(lineHandler);
        for (;;) {
            const size_t got = file.Read(buffer.get(), ReadChunkSize);
            if (got == 0) {
                splitter.Finish();
                break;
            }
            if (!splitter.Feed(buffer.get(), got))
                break;
        }
        file.Close();
    }
}

void ForEachLine(std::string_view bytes, const LineHandler &lineHandler)
{
    LineSplitter splitter(lineHandler);
    if (splitter.Feed(bytes.data(), bytes.size()))
        splitter.Finish();
}
