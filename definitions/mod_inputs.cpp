/*
 * Takes stat() snapshots of the sys folder, of every entry the definition patterns list and of
 * each icon file the item table names, with the folders whose entries decide which files those
 * are, so that two snapshots compared with == tell whether reading the mod again could show
 * anything new. DefinitionFileStates and IconInputs each build one part; ModInputsWith and
 * CurrentModInputs join them. The working-folder helpers let a caller stay at the path the mod was
 * opened at when that folder is replaced or removed.
 */
#include "mod_inputs.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "definitions.h"
#include "mod_paths.h"

namespace {

int64_t Nanoseconds(const timespec &time)
{
    // Whole seconds scaled, plus the nanosecond part: 2 s and 5 ns give 2000000005.
    return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // Only '/' splits, as this is a path on this system: "a" gives ".", "/a" gives "/", "x/y/a"
    // gives "x/y".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder part of a mod path: up to its last separator.
std::string_view ModFolderOf(std::string_view modPath)
{
    // Both separators count, and the last is kept: "icons\a.bmp" gives "icons\", a bare name the
    // empty view.
    const size_t separator = modPath.find_last_of("\\/");
    return separator == std::string_view::npos ? std::string_view()
                                               : modPath.substr(0, separator + 1);
}

} // namespace

FileState FileStateOf(std::string path)
{
    FileState state;
    struct stat info;
    // When stat() fails, found stays false and every number stays 0, so the same missing path
    // compares equal each time.
    if (stat(path.c_str(), &info) == 0) {
        state.found = true;
        state.device = info.st_dev;
        state.inode = info.st_ino;
        state.size = info.st_size;
        state.modified = Nanoseconds(info.st_mtim);
        state.changed = Nanoseconds(info.st_ctim);
    }
    state.path = std::move(path);
    return state;
}

std::vector<FileState> DefinitionFileStates()
{
    std::vector<FileState> states;
    // The sys folder only as itself: its times change with every file an
    // editor makes in it, its files are looked at one by one.
    const std::optional<std::string> sys = FindModFolder("sys");
    FileState folder = FileStateOf(sys.value_or("sys"));
    // With size and times zeroed, the folder compares by found, device, inode and listing error
    // only.
    folder.size = folder.modified = folder.changed = 0;
    states.push_back(std::move(folder));
    // Every entry the scan meets, read or not: one that turns into a FIFO
    // or a link to nowhere, or a folder that cannot be listed, is news too.
    for (const char *pattern : {"sys\\items*.inf", "sys\\combinations*.inf"}) {
        DefinitionListing listing = ListDefinitionFiles(pattern);
        // The first listing error is kept; a later pattern's does not replace it.
        states.front().error = states.front().error ? states.front().error : listing.error;
        for (std::string &path : listing.entries)
            states.push_back(FileStateOf(std::move(path)));
    }
    return states;
}

std::vector<std::string> IconPaths()
{
    // Views into itemTable's own strings, copied into strings on return; the set sorts them by
    // bytes and drops repeats.
    std::set<std::string_view> icons;
    for (int id = 0; id <= MaxItemId; ++id)
        if (itemTable.isBuilt(id) && !itemTable[id].icon.empty())
            icons.insert(itemTable[id].icon);
    return {icons.begin(), icons.end()};
}

ModInputs CurrentModInputs()
{
    return ModInputsWith(IconPaths());
}

ModInputs CurrentModInputs(std::vector<FileState> definitions)
{
    ModInputs inputs = IconInputs(IconPaths());
    inputs.definitions = std::move(definitions);
    return inputs;
}

ModInputs ModInputsWith(std::vector<std::string> iconPaths)
{
    ModInputs inputs = IconInputs(std::move(iconPaths));
    inputs.definitions = DefinitionFileStates();
    return inputs;
}

ModInputs IconInputs(std::vector<std::string> iconPaths)
{
    ModInputs inputs;
    // "." is always watched, so a sys folder that appears later is noticed.
    std::set<std::string> folders{"."};
    if (const std::optional<std::string> sys = FindModFolder("sys"))
        folders.insert(*sys);
    for (std::string_view icon : iconPaths) {
        if (const std::optional<std::string> file = FindModFile(icon)) {
            folders.insert(FolderOf(*file));
            inputs.icons.push_back(FileStateOf(*file));
            continue;
        }
        // A missing icon still watches the folder that would hold it, when that folder exists, and
        // is recorded under its mod path with found false.
        if (const std::optional<std::string> folder = FindModFolder(ModFolderOf(icon)))
            folders.insert(*folder);
        inputs.icons.push_back(FileState{std::string(icon)});
    }
    inputs.folders.assign(folders.begin(), folders.end());
    inputs.iconPaths = std::move(iconPaths);
    return inputs;
}

namespace {

bool SameFolder(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::string WorkingFolder()
{
    struct stat here;
    if (stat(".", &here) != 0)
        return {};
    // $PWD is taken only when it is absolute and leads to the same device and inode as ".", so a
    // stale value falls through to getcwd().
    if (const char *shell = std::getenv("PWD"); shell && shell[0] == '/') {
        struct stat named;
        if (stat(shell, &named) == 0 && SameFolder(named, here))
            return shell;
    }
    // With a null buffer getcwd() allocates the string, freed here; it gives null once the folder
    // has been deleted, hence "".
    const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    return path ? std::string(path.get()) : std::string();
}

bool FollowModFolder(const std::string &path)
{
    struct stat there;
    if (path.empty() || stat(path.c_str(), &there) != 0 || !S_ISDIR(there.st_mode))
        return false;
    struct stat here;
    // Already inside that very folder: no chdir() needed.
    if (stat(".", &here) == 0 && SameFolder(here, there))
        return true;
    return chdir(path.c_str()) == 0;
}

std::string NearestExistingFolder(const std::string &path)
{
    std::string folder = path;
    for (;;) {
        struct stat info;
        // Each turn drops the last component: "/a/b/c" with only "/a" existing tries "/a/b/c",
        // "/a/b", then returns "/a"; a relative name with no slash goes straight to "/".
        if (folder.empty() || folder == "/" ||
            (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
            return folder.empty() ? "/" : folder;
        const size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos || slash == 0 ? "/" : folder.substr(0, slash);
    }
}
