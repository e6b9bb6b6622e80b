/*
 * Keeps the mods an editor works on and its open documents, and reads a mod again whenever it is
 * marked dirty. Folders and documents make mods known; Edited, Close and DiskChanged only set
 * flags, and Refresh then runs Analyse on each dirty mod. Analyse enters the mod's folder as the
 * working directory and lists its definition files. It reuses disk bytes whose file state has not
 * changed, prefers an open document's text when its device and inode match, and feeds every line
 * through one DefinitionCheck in listing order. The result also yields the folders to watch.
 */
#include "workspace.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"
#include "file_uri.h"
#include "line_rules.h"
#include "mod_files.h"
#include "mod_paths.h"
#include "windows_names.h"
#include "windows_text.h"

namespace {

std::string Join(const std::string &folder, const std::string &path)
{
    // An empty folder gives the path unchanged, and a folder that already ends in a slash gets no
    // second one.
    if (folder.empty() || folder.back() == '/')
        return folder + path;
    return folder + "/" + path;
}

std::string ParentOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    // The parent of a top-level path is "/"; a path without a slash has no parent, returned as
    // empty.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

Workspace::Mod *Workspace::FindMod(const std::string &root)
{
    for (const auto &mod : mods)
        if (mod->root == root)
            return mod.get();
    return nullptr;
}

void Workspace::AddFolder(const std::string &path)
{
    std::string root = path;
    // Trailing slashes are dropped, so "/a/mod/" and "/a/mod" name the same mod; a lone "/" is
    // kept.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (Mod *known = FindMod(root)) {
        // A mod first adopted from a document now belongs to a workspace folder, so closing its
        // documents no longer removes it.
        known->fromFolder = true;
        return;
    }
    auto mod = std::make_unique<Mod>();
    mod->root = root;
    mods.push_back(std::move(mod));
}

void Workspace::RemoveFolder(const std::string &path)
{
    std::string root = path;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // modsGone makes NeedsRefresh true even when no remaining mod is dirty.
    modsGone |=
        std::erase_if(mods, [&](const std::unique_ptr<Mod> &mod) { return mod->root == root; }) > 0;
}

void Workspace::AdoptModOf(const std::string &path)
{
    const std::string folder = ParentOf(path);
    // Only a file directly inside a folder whose disk name has the same key as SYS adopts a mod;
    // the folder above sys is its root.
    if (folder.empty() || KeyOf(DiskName(NameOf(folder))) != KeyOf(u"SYS"))
        return;
    const std::string root = ParentOf(folder);
    if (root.empty() || FindMod(root))
        return;
    auto mod = std::make_unique<Mod>();
    mod->root = root;
    mod->fromFolder = false;
    mods.push_back(std::move(mod));
}

OpenDocument &Workspace::Open(const std::string &uri, const std::string &path, int64_t version,
                              std::string text)
{
    // operator[] creates the entry for a new URI; opening a URI that is already open replaces its
    // text, version and identity.
    OpenDocument &document = documents[uri];
    document.uri = uri;
    document.path = path;
    document.version = version;
    document.text = DocumentText(std::move(text));
    // The identity is taken from the disk at open time; it is what matches this document to a
    // mod's file in Edited, Analyse and ModOf.
    document.identity = IdentityOf(path);
    AdoptModOf(path);
    Edited(document);
    return document;
}

OpenDocument *Workspace::Document(const std::string &uri)
{
    const auto found = documents.find(uri);
    return found == documents.end() ? nullptr : &found->second;
}

void Workspace::Edited(const OpenDocument &document)
{
    bool known = false;
    for (const auto &mod : mods)
        for (const ModFile &file : mod->analysis.files)
            if ((document.identity && file.identity == document.identity) ||
                file.uri == document.uri) {
                mod->dirty = true;
                known = true;
            }
    // A file the last reading did not have: any mod may take it now.
    if (!known)
        for (const auto &mod : mods)
            mod->dirty = true;
}

void Workspace::Close(const std::string &uri)
{
    const auto found = documents.find(uri);
    if (found == documents.end())
        return;
    // Moved out before erasing, because Edited still needs its identity and URI once the map no
    // longer holds it.
    const OpenDocument closed = std::move(found->second);
    documents.erase(found);
    // Marks dirty the mod that read this document's text, so that mod reads the file again, this
    // time from the disk.
    Edited(closed);
    // Mods that only this document made known go with it.
    modsGone |= std::erase_if(mods, [&](const std::unique_ptr<Mod> &mod) {
                    // A mod adopted from documents stays while any open document's path lies under
                    // its root.
                    if (mod->fromFolder)
                        return false;
                    for (const auto &[_, document] : documents)
                        if (document.path.starts_with(mod->root + "/"))
                            return false;
                    return true;
                }) > 0;
}

void Workspace::DiskChanged()
{
    for (const auto &mod : mods) {
        mod->pictureFiles.reset();
        mod->pngs.clear();
        // The picture list and PNGs are dropped now; the definition files are listed again only in
        // Analyse, through diskStale.
        mod->diskStale = true;
        mod->dirty = true;
        if (mod->icons)
            mod->icons->Forget();
    }
}

bool Workspace::NeedsRefresh() const
{
    return modsGone ||
           std::any_of(mods.begin(), mods.end(), [](const auto &mod) { return mod->dirty; });
}

std::vector<const Workspace::Mod *> Workspace::Refresh()
{
    modsGone = false;
    std::vector<const Mod *> read;
    for (const auto &mod : mods)
        if (mod->dirty) {
            Analyse(*mod);
            mod->dirty = false;
            read.push_back(mod.get());
        }
    return read;
}

void Workspace::ReadDiskFiles(Mod &mod)
{
    // Listed relative to the working directory, which Analyse sets to the mod root before calling
    // this.
    mod.itemFiles = ListDefinitionFiles("sys\\items*.inf");
    mod.combinationFiles = ListDefinitionFiles("sys\\combinations*.inf");
    std::map<std::string, Mod::DiskFile> kept;
    for (const DefinitionListing *listing : {&mod.itemFiles, &mod.combinationFiles})
        for (const std::string &path : listing->entries) {
            Mod::DiskFile file;
            file.state = FileStateOf(path);
            const auto known = mod.disk.find(path);
            // An unchanged file state keeps the bytes already read; files no longer listed are
            // dropped when `kept` replaces `disk`.
            if (known != mod.disk.end() && known->second.state == file.state) {
                kept.emplace(path, std::move(known->second));
                continue;
            }
            try {
                file.text = std::make_unique<DocumentText>(
                    DocumentText::FromWindows1251(ReadDefinitionFile(path)));
            } catch (const InputOutputError &error) {
                // A read failure is stored instead of text, for Analyse to report at this file's
                // place in the order.
                file.error = error;
            }
            kept.emplace(path, std::move(file));
        }
    mod.disk = std::move(kept);
    mod.diskStale = false;
}

void Workspace::Analyse(Mod &mod)
{
    ModAnalysis &analysis = mod.analysis;
    // The last reading's room is kept for this one: a large mod's lists are
    // megabytes, which fresh memory would have to be given again each time.
    std::vector<Fact> facts = std::move(analysis.index.facts);
    facts.clear();
    // Line vectors are kept by path, so a file at the same path reuses its own capacity.
    std::map<std::string, std::vector<ModFile::LineStart>> lineRoom;
    for (ModFile &file : analysis.files) {
        file.lines.clear();
        lineRoom.emplace(file.path, std::move(file.lines));
    }
    analysis = ModAnalysis();
    analysis.index.facts = std::move(facts);
    // When the folder cannot be entered, the disk cache is cleared and marked stale so the next
    // reading starts afresh; the analysis stays empty, with isMod false.
    if (chdir(mod.root.c_str()) != 0) {
        mod.disk.clear();
        mod.diskStale = true;
        return;
    }
    analysis.isMod = HasSysFolder();
    if (!analysis.isMod) {
        mod.disk.clear();
        mod.diskStale = true;
        return;
    }
    if (mod.diskStale)
        ReadDiskFiles(mod);

    // Open documents by identity: a listed file is read from the editor's text when a document has
    // the same device and inode.
    std::map<FileIdentity, const OpenDocument *> open;
    for (const auto &[_, document] : documents)
        if (document.identity)
            open.emplace(*document.identity, &document);

    // One check runs over every file in order, item files first and then the combination files
    // after StartCombinations, so its state carries over from one file to the next.
    DefinitionCheck check;
    check.IndexInto(analysis.index);
    for (const DefinitionListing *listing : {&mod.itemFiles, &mod.combinationFiles}) {
        const bool items = listing == &mod.itemFiles;
        if (!items)
            check.StartCombinations();
        // As the scan tells it: the folder that cannot be listed, then each
        // entry, read or not.
        if (listing->error != 0)
            check.FileError(listing->folder, InputOutputError::FolderUnread(listing->error));
        for (const std::string &path : listing->entries) {
            const Mod::DiskFile &disk = mod.disk.at(path);
            std::optional<FileIdentity> identity;
            // The identity comes from the file state recorded at listing time, without a new stat.
            if (disk.state.found)
                identity = FileIdentity{disk.state.device, disk.state.inode};
            const OpenDocument *document =
                identity && open.contains(*identity) ? open.at(*identity) : nullptr;
            // A file that is neither open nor readable is reported but gets no ModFile, so the
            // check's files and `files` can differ; fileOfCheckFile maps between them.
            if (!document && !disk.text) {
                check.FileError(path, *disk.error);
                continue;
            }
            ModFile &file = analysis.files.emplace_back();
            file.path = path;
            file.items = items;
            file.identity = identity;
            file.uri = document ? document->uri : UriOfPath(Join(mod.root, path));
            // Points at text owned by the open document or by the disk cache rather than holding
            // its own copy.
            file.text = document ? &document->text : disk.text.get();
            if (const auto room = lineRoom.find(path); room != lineRoom.end())
                file.lines = std::move(room->second);
            const std::string &bytes = file.text->Windows1251();
            size_t number = 0;
            try {
                const FileShape shape =
                    ForEachLineWithOrigin(bytes, path, [&](std::string_view line, size_t origin) {
                        // A line that lies outside the file's bytes came from the reader's own
                        // buffer with lone CRs dropped; it is marked not exact, so positions in it
                        // are found by counting.
                        const bool inPlace = line.empty() || (line.data() >= bytes.data() &&
                                                              line.data() + line.size() <=
                                                                  bytes.data() + bytes.size());
                        file.lines.push_back({origin, line.size(), inPlace});
                        // Reader line numbers start at 1, as RangeOf and ReaderPlaceOf expect.
                        if (items)
                            check.ItemLine(path, ++number, line);
                        else
                            check.CombinationLine(path, ++number, line);
                    });
                check.FileEnd(path, shape);
            } catch (const InputOutputError &error) {
                // A line past the bound: the lines before it were read.
                check.FileError(path, error);
            }
        }
    }
    analysis.check = check.Finish();
    if (!mod.icons)
        mod.icons = std::make_unique<IconCheck>(pictures);
    CheckIcons(analysis.check, *mod.icons);

    for (const std::string &path : analysis.check.files) {
        size_t found = SIZE_MAX;
        // If a path appears twice, the last match wins; a check file without a ModFile maps to
        // SIZE_MAX.
        for (size_t i = 0; i < analysis.files.size(); ++i)
            if (analysis.files[i].path == path)
                found = i;
        analysis.fileOfCheckFile.push_back(found);
    }

    // A set, so a folder found twice is listed once, and the folders come out sorted.
    std::set<std::string> folders{mod.root};
    if (const std::optional<std::string> sys = FindModFolder("sys"))
        folders.insert(Join(mod.root, *sys));
    // Icons come from a few folders: each looked up once.
    std::set<std::string> iconFolders;
    for (const IconUse &use : analysis.check.icons)
        if (const size_t separator = use.icon.find_last_of("\\/"); separator != std::string::npos)
            iconFolders.insert(use.icon.substr(0, separator + 1));
    for (const std::string &iconFolder : iconFolders)
        if (const std::optional<std::string> folder = FindModFolder(iconFolder))
            folders.insert(folder->starts_with("/") ? *folder : Join(mod.root, *folder));
    analysis.folders.assign(folders.begin(), folders.end());
}

const Workspace::Mod *Workspace::ModOf(const std::string &uri, const ModFile **file) const
{
    std::optional<FileIdentity> identity;
    // An open document's stored identity is used; otherwise the URI's path is checked now, and a
    // URI without a path matches by URI only.
    if (const auto found = documents.find(uri); found != documents.end())
        identity = found->second.identity;
    else if (const std::optional<std::string> path = PathOfUri(uri))
        identity = IdentityOf(*path);
    for (const auto &mod : mods)
        for (const ModFile &candidate : mod->analysis.files)
            if (candidate.uri == uri || (identity && candidate.identity == identity)) {
                if (file)
                    *file = &candidate;
                // When several mods hold the same file, the first one in `mods` wins.
                return mod.get();
            }
    return nullptr;
}

const std::vector<std::string> &Workspace::Mod::PictureFiles() const
{
    // Enough for any mod; a folder tree larger than that (a mod put into a
    // home folder) is not searched to its end.
    constexpr size_t MostFiles = 5000;
    constexpr size_t MostEntries = 100000;
    constexpr int Deepest = 6;
    // Listed once and kept until DiskChanged resets it.
    if (pictureFiles)
        return *pictureFiles;
    pictureFiles.emplace();
    namespace fs = std::filesystem;
    // Names as the disk has them: bytes on Linux, UTF-16 on Windows, taken
    // to UTF-8 there without the ANSI code page that path::string() uses.
#ifdef _WIN32
    const fs::path top(WidePath(root.c_str()));
    const auto text = [](const fs::path &path) {
        return Utf8OfWide(path.native().data(), path.native().size());
    };
#else
    const fs::path top(root);
    const auto text = [](const fs::path &path) { return path.string(); };
#endif
    std::error_code error;
    fs::recursive_directory_iterator entries(top, fs::directory_options::skip_permission_denied,
                                             error);
    size_t seen = 0;
    // The walk stops at the first error, after MostEntries entries, or once MostFiles pictures
    // have been found.
    for (; !error && entries != fs::recursive_directory_iterator() && ++seen <= MostEntries &&
           pictureFiles->size() < MostFiles;
         entries.increment(error)) {
        const fs::path &path = entries->path();
        const std::string name = text(path.filename());
        // Names starting with a dot are skipped, and a folder with such a name is not entered.
        if (name.starts_with(".")) {
            if (entries->is_directory(error))
                entries.disable_recursion_pending();
            continue;
        }
        // Folders at depth Deepest or below are not entered, though their own entries are still
        // listed.
        if (entries.depth() >= Deepest)
            entries.disable_recursion_pending();
        if (!entries->is_regular_file(error))
            continue;
        try {
            // Only names that PictureKindOf accepts count as pictures; it throws for any other
            // name.
            PictureKindOf(name);
        } catch (const PictureError &) {
            continue;
        }
        std::string relative = text(path.lexically_relative(top));
        // Separators become backslashes, the way a mod writes its paths.
        std::replace(relative.begin(), relative.end(), '/', '\\');
        pictureFiles->push_back(EncodeUtf8(DiskName(relative)));
    }
    // Sorted, so the list comes out in the same order whatever order the directory gives.
    std::sort(pictureFiles->begin(), pictureFiles->end());
    return *pictureFiles;
}

std::vector<FolderWatch::Folder> Workspace::WatchedFolders() const
{
    std::vector<FolderWatch::Folder> folders;
    for (const auto &mod : mods) {
        // The root's own entries are watched, and its parent is watched paired with the root's
        // name.
        folders.push_back({mod->root, {}});
        // A mod folder deleted and made again (a checkout, a copy over it)
        // is seen from the folder it is in.
        if (const std::string parent = ParentOf(mod->root); !parent.empty())
            folders.push_back({parent, NameOf(mod->root)});
        for (const std::string &folder : mod->analysis.folders)
            folders.push_back({folder, {}});
    }
    return folders;
}
