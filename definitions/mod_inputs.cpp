#include "mod_inputs.h"

#include <set>
#include <string_view>
#include <utility>

#include <sys/stat.h>

#include "definitions.h"
#include "mod_paths.h"

namespace {

int64_t Nanoseconds(const timespec &time)
{
    return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileState StateOf(std::string path)
{
    FileState state;
    struct stat info;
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

std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder part of a mod path: up to its last separator.
std::string_view ModFolderOf(std::string_view modPath)
{
    const size_t separator = modPath.find_last_of("\\/");
    return separator == std::string_view::npos ? std::string_view()
                                               : modPath.substr(0, separator + 1);
}

} // namespace

std::vector<FileState> DefinitionFileStates()
{
    std::vector<FileState> states;
    // The sys folder only as itself: its times change with every file an
    // editor makes in it, its files are looked at one by one.
    const std::optional<std::string> sys = FindModFolder("sys");
    FileState folder = StateOf(sys.value_or("sys"));
    folder.size = folder.modified = folder.changed = 0;
    states.push_back(std::move(folder));
    for (const char *pattern : {"sys\\items*.inf", "sys\\combinations*.inf"})
        for (std::string &path : FindDefinitionFiles(pattern))
            states.push_back(StateOf(std::move(path)));
    return states;
}

ModInputs CurrentModInputs()
{
    return CurrentModInputs(DefinitionFileStates());
}

ModInputs CurrentModInputs(std::vector<FileState> definitions)
{
    ModInputs inputs;
    inputs.definitions = std::move(definitions);

    std::set<std::string> folders{"."};
    if (const std::optional<std::string> sys = FindModFolder("sys"))
        folders.insert(*sys);
    std::set<std::string_view> icons;
    for (int id = 0; id <= MaxItemId; ++id)
        if (itemTable.isBuilt(id) && !itemTable[id].icon.empty())
            icons.insert(itemTable[id].icon);
    for (std::string_view icon : icons) {
        if (const std::optional<std::string> file = FindModFile(icon)) {
            folders.insert(FolderOf(*file));
            inputs.icons.push_back(StateOf(*file));
            continue;
        }
        if (const std::optional<std::string> folder = FindModFolder(ModFolderOf(icon)))
            folders.insert(*folder);
        inputs.icons.push_back(FileState{std::string(icon)});
    }
    inputs.folders.assign(folders.begin(), folders.end());
    return inputs;
}
