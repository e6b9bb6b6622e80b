#pragma once

// The mods an editor works on, the documents it has open, and what reading
// each mod says now. Mods are read one at a time, each folder entered as
// the working directory, as the window and the check read theirs: the data
// layer names every path relative to it.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document_text.h"
#include "errors.h"
#include "folder_watch.h"
#include "mod_analysis.h"
#include "mod_check.h"
#include "mod_paths.h"
#include "picture_files.h"

struct OpenDocument {
    std::string uri;
    std::string path; // on this system, absolute
    int64_t version = 0;
    DocumentText text;
    std::optional<FileIdentity> identity;
};

class Workspace {
public:
    explicit Workspace(PictureDecoder &pictures) : pictures(pictures) {}

    // A workspace folder: a mod when it holds a sys folder (any letter
    // case), then or later.
    void AddFolder(const std::string &path);
    void RemoveFolder(const std::string &path);

    OpenDocument &Open(const std::string &uri, const std::string &path, int64_t version,
                       std::string text);
    OpenDocument *Document(const std::string &uri);
    // After an open document's text changed.
    void Edited(const OpenDocument &document);
    void Close(const std::string &uri);

    // Something on the disk may have changed: the folders are listed and
    // the files looked at afresh at the next Refresh, icons decoded again.
    void DiskChanged();

    struct Mod {
        std::string root;       // absolute
        bool fromFolder = true; // a workspace folder, else found by a document
        ModAnalysis analysis;
        bool dirty = true; // a text changed since `analysis`
        bool diskStale = true;
        // The definition files' bytes as last read, by path in the mod.
        struct DiskFile {
            FileState state;
            std::unique_ptr<DocumentText> text; // null: not read, for `error`
            std::optional<InputOutputError> error;
        };
        std::map<std::string, DiskFile> disk;
        // The scan's entries, read or not, and the error of a folder that
        // cannot be listed.
        DefinitionListing itemFiles;
        DefinitionListing combinationFiles;
        std::unique_ptr<IconCheck> icons;
        // The mod's picture files, paths in it as a mod writes them
        // ("gfx\\stone.bmp"), listed at the first question after a change.
        mutable std::optional<std::vector<std::string>> pictureFiles;
        // The icons as PNG, by file, made at their first hover.
        mutable std::map<std::string, std::string> pngs;
        const std::vector<std::string> &PictureFiles() const;
    };

    // Reads again every mod a change concerns. Returns the mods read.
    std::vector<const Mod *> Refresh();
    bool NeedsRefresh() const;

    const std::vector<std::unique_ptr<Mod>> &Mods() const { return mods; }
    // The mod whose definition file the document at `uri` is, after Refresh.
    const Mod *ModOf(const std::string &uri, const ModFile **file = nullptr) const;
    // Every folder whose entries concern a mod (for a watch of the server's own).
    std::vector<FolderWatch::Folder> WatchedFolders() const;

private:
    void Analyse(Mod &mod);
    void ReadDiskFiles(Mod &mod);
    Mod *FindMod(const std::string &root);
    // A document in a "sys" folder of a mod not known yet makes it known.
    void AdoptModOf(const std::string &path);

    PictureDecoder &pictures;
    std::vector<std::unique_ptr<Mod>> mods;
    std::map<std::string, OpenDocument> documents; // by URI
    bool modsGone = false; // since the last Refresh: their files have nothing more to say
};
