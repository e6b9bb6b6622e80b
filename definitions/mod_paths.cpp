#include "mod_paths.h"

#include <algorithm>
#include <cerrno>

#include "windows_names.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

// A folder entry with the key Windows compares and lists it by.
struct Listed {
    std::string name;
    NameKey key;
};

// The order in which Windows lists a folder: by key, code unit by code unit
// (so "_" (95) sorts after "." (46) and "-" (45), and after the upper-cased
// Latin letters, and Cyrillic after all of them). Names with one key, which
// Windows cannot hold side by side, are ordered by their bytes so the order
// is fixed.
bool ListedBefore(const Listed &a, const Listed &b)
{
    if (a.key != b.key)
        return a.key < b.key;
    return a.name < b.name;
}

class DirectoryReader {
public:
    explicit DirectoryReader(const std::string &folder)
        : dir(opendir(folder.c_str())), failure(dir ? 0 : errno)
    {
    }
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
        for (;;) {
            errno = 0;
            const dirent *entry = readdir(dir);
            if (!entry) {
                failure = errno;
                return;
            }
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                visit(name);
        }
    }

    // The errno that opening or reading the folder met, 0 for none.
    int Error() const { return failure; }

private:
    DIR *dir;
    int failure;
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

// The S_IFMT bits of what `path` is or leads to; 0 when it leads nowhere.
unsigned TypeOf(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & S_IFMT) : 0;
}

// The entry of `folder` that `name` names whatever its letter case: the exact
// bytes when they exist; else, among the entries with the name's key, one
// whose decoded name is the written name in its written case; else the first
// in the listing order (all have one key, so their bytes decide). So the
// choice does not depend on the file system's order.
std::optional<std::string> FindEntry(const std::string &folder, std::string_view name)
{
    const std::string exact = Join(folder, name);
    if (name == "." || name == ".." || Exists(exact))
        return exact;
    const std::optional<std::u16string> written = WrittenName(name);
    if (!written)
        return std::nullopt;
    const NameKey key = KeyOf(*written);
    std::optional<std::string> best;
    bool bestInWrittenCase = false;
    DirectoryReader(folder.empty() ? "." : folder).ForEachName([&](std::string_view entry) {
        if (!DiskNameHasKey(entry, key))
            return;
        const bool inWrittenCase = DiskName(entry) == *written;
        if (!best || (inWrittenCase && !bestInWrittenCase) ||
            (inWrittenCase == bestInWrittenCase && entry < *best)) {
            best = std::string(entry);
            bestInWrittenCase = inWrittenCase;
        }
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

std::optional<ModEntry> FindModEntry(std::string_view modPath)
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
    std::optional<std::string> entry = FindEntry(*folder, components.back());
    if (!entry)
        return std::nullopt;
    const unsigned type = TypeOf(*entry);
    return ModEntry{std::move(*entry), type};
}

std::optional<std::string> FindModFile(std::string_view modPath)
{
    std::optional<ModEntry> entry = FindModEntry(modPath);
    if (!entry || entry->type != S_IFREG)
        return std::nullopt;
    return std::move(entry->path);
}

std::optional<std::string> FindModFolder(std::string_view modPath)
{
    bool absolute = false;
    const std::vector<std::string_view> components = SplitModPath(modPath, absolute);
    std::optional<std::string> folder = ResolveFolders(components, 0, absolute);
    if (!folder)
        return std::nullopt;
    if (folder->empty())
        return ".";
    struct stat info;
    if (stat(folder->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return folder;
}

DefinitionListing ListDefinitionFiles(std::string_view pattern)
{
    DefinitionListing listing;
    bool absolute = false;
    const std::vector<std::string_view> components = SplitModPath(pattern, absolute);
    if (components.empty())
        return listing;
    const std::optional<std::string> folder = ResolveFolders(components, 1, absolute);
    if (!folder)
        return listing;
    listing.folder = folder->empty() ? "." : *folder;

    const std::optional<NameKey> wildcard = WrittenNameKey(components.back());
    if (!wildcard)
        return listing;
    std::vector<Listed> names;
    DirectoryReader reader(listing.folder);
    reader.ForEachName([&](std::string_view name) {
        if (name.front() == '.')
            return;
        NameKey key = DiskNameKey(name);
        if (KeyMatchesWildcard(key, *wildcard) && TypeOf(Join(*folder, name)) != S_IFDIR)
            names.push_back(Listed{std::string(name), std::move(key)});
    });
    // A "sys" that is a file, or gone meanwhile, is no folder, as when it
    // was not found: no error.
    listing.error = reader.Error();
    if (listing.error == ENOTDIR || listing.error == ENOENT) {
        listing.error = 0;
        listing.folder.clear();
    }
    std::sort(names.begin(), names.end(), ListedBefore);

    listing.entries.reserve(names.size());
    for (const Listed &listed : names)
        listing.entries.push_back(Join(*folder, listed.name));
    return listing;
}

std::vector<std::string> FindDefinitionFiles(std::string_view pattern)
{
    std::vector<std::string> paths = ListDefinitionFiles(pattern).entries;
    std::erase_if(paths, [](const std::string &path) { return !IsRegularFile(path); });
    return paths;
}

bool HasSysFolder()
{
    DIR *listing = opendir(".");
    if (!listing)
        return false;
    const NameKey key = KeyOf(u"SYS");
    bool found = false;
    while (const dirent *entry = readdir(listing)) {
        struct stat status {};
        if (DiskNameHasKey(entry->d_name, key) && stat(entry->d_name, &status) == 0 &&
            S_ISDIR(status.st_mode)) {
            found = true;
            break;
        }
    }
    closedir(listing);
    return found;
}
