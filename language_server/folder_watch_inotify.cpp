/*
 * Implements FolderWatch with inotify. A background thread polls a non-blocking inotify descriptor
 * and a wake pipe, drains the waiting events, and calls the callback once for each batch that
 * holds a relevant event. Watch replaces the whole watched set under the shared mutex: it reuses
 * the descriptors of folders still wanted and removes the rest. The thread reads the same maps to
 * filter events and forgets the watches of folders that are deleted or moved. The destructor
 * writes to the pipe to stop the thread before it closes the descriptors.
 */
#include "folder_watch.h"

#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

struct FolderWatch::Watcher {
    std::function<void()> changed;
    int notify = -1;
    int wake[2] = {-1, -1}; // written to end the thread
    std::mutex mutex;
    // Keyed by path, so Watch can tell which folders are already watched.
    std::map<std::string, int> watches; // folder, watch descriptor
    // For a watch that looks at some entries only: their names.
    std::map<int, std::set<std::string>> onlyNames;
    std::thread thread;

    void Run()
    {
        // Aligned so that events can be read in place through reinterpret_cast.
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            pollfd waiting[2] = {{notify, POLLIN, 0}, {wake[0], POLLIN, 0}};
            // A failed poll, such as one interrupted by a signal, is simply retried.
            if (poll(waiting, 2, -1) < 0)
                continue;
            // Any activity on the wake pipe ends the thread, even with events still unread.
            if (waiting[1].revents)
                return;
            bool relevant = false;
            for (;;) {
                // The descriptor is non-blocking, so reading repeats until nothing is left (got <=
                // 0). A whole burst of events thus gives a single callback.
                const ssize_t got = read(notify, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                // The lock is held for each buffer while the maps are read and changed, because
                // Watch may be replacing them from another thread.
                const std::lock_guard lock(mutex);
                for (ssize_t at = 0; at < got;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                    // Each record is the fixed header followed by len bytes of name.
                    at += ssize_t(sizeof(inotify_event) + event->len);
                    // A folder deleted or moved away is watched no more at
                    // its path: forget it, so that one made again there is
                    // watched anew (a moved one would be followed elsewhere).
                    if (event->mask & (IN_IGNORED | IN_MOVE_SELF | IN_DELETE_SELF)) {
                        std::erase_if(watches,
                                      [&](const auto &watch) { return watch.second == event->wd; });
                        if (event->mask & IN_MOVE_SELF)
                            inotify_rm_watch(notify, event->wd);
                        // An IN_IGNORED event stops here and never marks the batch as relevant.
                        if (event->mask & IN_IGNORED)
                            continue;
                    }
                    const auto only = onlyNames.find(event->wd);
                    // A watch with no onlyNames entry counts every event. A limited watch counts
                    // only events that name one of its entries, so its own self events, which have
                    // len 0, do not count.
                    if (only == onlyNames.end() ||
                        (event->len > 0 && only->second.contains(event->name)))
                        relevant = true;
                }
            }
            // Called with the lock released, at most once for each wakeup.
            if (relevant)
                changed();
        }
    }
};

FolderWatch::FolderWatch(std::function<void()> changed) : watcher(std::make_unique<Watcher>())
{
    watcher->changed = std::move(changed);
    watcher->notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // If either descriptor cannot be made, no thread is started; the destructor still closes
    // whatever was opened.
    if (watcher->notify < 0 || pipe2(watcher->wake, O_CLOEXEC) != 0)
        return;
    watcher->thread = std::thread([w = watcher.get()] { w->Run(); });
}

FolderWatch::~FolderWatch()
{
    if (watcher->thread.joinable()) {
        // Any byte will do: only the pipe becoming readable matters.
        const char stop = 0;
        (void)!write(watcher->wake[1], &stop, 1);
        watcher->thread.join();
    }
    for (const int descriptor : {watcher->notify, watcher->wake[0], watcher->wake[1]})
        if (descriptor >= 0)
            close(descriptor);
}

size_t FolderWatch::Watch(const std::vector<Folder> &wanted)
{
    if (watcher->notify < 0)
        return 0;
    // Each folder once: all of it when any asks for all of it.
    std::map<std::string, std::set<std::string>> folders;
    for (const Folder &folder : wanted) {
        // The same path asked for twice keeps both names. An empty name stands for the whole
        // folder.
        folders[folder.path].insert(folder.onlyName); // "" for all of it
    }
    size_t added = 0;
    const std::lock_guard lock(watcher->mutex);
    std::map<std::string, int> kept;
    // The limits are rebuilt on every call, so names from an earlier call do not linger.
    watcher->onlyNames.clear();
    for (const auto &[folder, names] : folders) {
        const auto known = watcher->watches.find(folder);
        int watch = -1;
        if (known != watcher->watches.end()) {
            watch = known->second;
            // extract moves the entry out of `watches`, so what remains there at the end is
            // exactly the folders no longer wanted.
            kept.insert(watcher->watches.extract(known));
        } else {
            watch = inotify_add_watch(watcher->notify, folder.c_str(),
                                      IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                          IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_DELETE_SELF |
                                          IN_MOVE_SELF | IN_ONLYDIR);
            if (watch >= 0) {
                kept.emplace(folder, watch);
                ++added;
            }
        }
        // A "" among the names means the whole folder, so no filter is recorded.
        if (watch >= 0 && !names.contains(""))
            watcher->onlyNames[watch] = names;
    }
    // The leftover folders lose their watches.
    for (const auto &[_, watch] : watcher->watches)
        inotify_rm_watch(watcher->notify, watch);
    watcher->watches = std::move(kept);
    // Only new watches are counted. A folder that could not be watched is neither counted nor
    // kept, so the next call tries it again.
    return added;
}
