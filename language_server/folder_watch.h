#pragma once

// A watch of the server's own on the folders of its mods, for editors that
// do not watch the files for it. One watch a folder, not a file: a file
// written in place, created, deleted, renamed or changed in its attributes
// counts, and so does a watched folder moved or deleted. The system's own
// service does it (inotify on Linux).

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FolderWatch {
public:
    // `changed` is called, on the watch's own thread, after something
    // changed in a watched folder.
    explicit FolderWatch(std::function<void()> changed);
    ~FolderWatch();
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // A folder to watch (an absolute path): every change in it, or, for the
    // folder that holds a mod, only what happens to the entry `onlyName`
    // (the mod's folder made again, moved away or back), so that a busy
    // folder around a mod costs it nothing.
    struct Folder {
        std::string path;
        std::string onlyName;
    };
    // Watches exactly these folders from now on; one that cannot be watched
    // is left out. Returns how many were not watched before: what changed
    // in them until now went unseen.
    size_t Watch(const std::vector<Folder> &folders);

private:
    struct Watcher;
    std::unique_ptr<Watcher> watcher;
};
