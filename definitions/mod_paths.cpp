#include "mod_paths.h"

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace {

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
