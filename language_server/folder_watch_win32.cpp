#include "folder_watch.h"

#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <windows.h>

// The system's change notifications, one handle a folder, waited on by the
// watch's own thread with an event that ends it or tells it the folders
// changed. A wait takes at most MAXIMUM_WAIT_OBJECTS handles: beyond that
// many folders the rest are not watched, as a folder inotify refuses is not.
struct FolderWatch::Watcher {
    std::function<void()> changed;
    HANDLE wake = nullptr; // set to end the thread or to wait on new handles
    bool stopping = false;
    std::mutex mutex;
    std::map<std::string, HANDLE> watches; // folder, change notification
    // Watches given up, closed by the thread once it no longer waits on them.
    std::vector<HANDLE> retired;
    std::thread thread;

    void Run()
    {
        for (;;) {
            std::vector<HANDLE> handles{wake};
            {
                const std::lock_guard lock(mutex);
                for (const HANDLE handle : retired)
                    FindCloseChangeNotification(handle);
                retired.clear();
                if (stopping)
                    return;
                for (const auto &[_, handle] : watches)
                    handles.push_back(handle);
            }
            const DWORD woken =
                WaitForMultipleObjects(DWORD(handles.size()), handles.data(), FALSE, INFINITE);
            if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED)
                continue; // ResetEvent is automatic: the folders are taken again
            const size_t index = woken - WAIT_OBJECT_0;
            if (index >= handles.size())
                continue;
            {
                const std::lock_guard lock(mutex);
                // Watched again for the next change, unless the folder went
                // (it is then forgotten, so that one made again is watched
                // anew at the next Watch()).
                if (!FindNextChangeNotification(handles[index])) {
                    std::erase_if(watches, [&](const auto &watch) {
                        if (watch.second != handles[index])
                            return false;
                        FindCloseChangeNotification(watch.second);
                        return true;
                    });
                }
            }
            changed();
        }
    }
};

FolderWatch::FolderWatch(std::function<void()> changed) : watcher(std::make_unique<Watcher>())
{
    watcher->changed = std::move(changed);
    watcher->wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!watcher->wake)
        return;
    watcher->thread = std::thread([w = watcher.get()] { w->Run(); });
}

FolderWatch::~FolderWatch()
{
    if (watcher->thread.joinable()) {
        {
            const std::lock_guard lock(watcher->mutex);
            watcher->stopping = true;
        }
        SetEvent(watcher->wake);
        watcher->thread.join();
    }
    for (const auto &[_, handle] : watcher->watches)
        FindCloseChangeNotification(handle);
    for (const HANDLE handle : watcher->retired)
        FindCloseChangeNotification(handle);
    if (watcher->wake)
        CloseHandle(watcher->wake);
}

size_t FolderWatch::Watch(const std::vector<Folder> &wanted)
{
    if (!watcher->wake)
        return 0;
    // Each folder once: all of it when any asks for all of it. A folder
    // watched for one entry only is told of folders made, renamed and
    // deleted in it (the mod's folder among them), not of its files.
    std::map<std::string, bool> folders; // folder, whole
    for (const Folder &folder : wanted)
        folders[folder.path] = folders[folder.path] || folder.onlyName.empty();
    size_t added = 0;
    {
        const std::lock_guard lock(watcher->mutex);
        std::map<std::string, HANDLE> kept;
        for (const auto &[folder, whole] : folders) {
            const auto known = watcher->watches.find(folder);
            if (known != watcher->watches.end()) {
                kept.insert(watcher->watches.extract(known));
                continue;
            }
            if (kept.size() + 1 >= MAXIMUM_WAIT_OBJECTS)
                continue;
            const DWORD what = whole ? FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                           FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                           FILE_NOTIFY_CHANGE_LAST_WRITE
                                     : FILE_NOTIFY_CHANGE_DIR_NAME;
            const HANDLE handle =
                FindFirstChangeNotificationW(WidePath(folder.c_str()).c_str(), FALSE, what);
            if (handle != INVALID_HANDLE_VALUE) {
                kept.emplace(folder, handle);
                ++added;
            }
        }
        for (const auto &[_, handle] : watcher->watches)
            watcher->retired.push_back(handle);
        watcher->watches = std::move(kept);
    }
    SetEvent(watcher->wake);
    return added;
}
