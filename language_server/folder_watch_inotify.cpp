#include "folder_watch.h"

#include <map>
#include <mutex>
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
    std::map<std::string, int> watches; // folder, watch descriptor
    std::thread thread;

    void Run()
    {
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            pollfd waiting[2] = {{notify, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (poll(waiting, 2, -1) < 0)
                continue;
            if (waiting[1].revents)
                return;
            bool any = false;
            for (;;) {
                const ssize_t got = read(notify, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                any = true;
                for (ssize_t at = 0; at < got;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                    // A folder deleted or moved is watched no more: forget
                    // it, so that one made again at its path is watched anew.
                    if (event->mask & IN_IGNORED) {
                        const std::lock_guard lock(mutex);
                        std::erase_if(watches,
                                      [&](const auto &watch) { return watch.second == event->wd; });
                    }
                    at += ssize_t(sizeof(inotify_event) + event->len);
                }
            }
            if (any)
                changed();
        }
    }
};

FolderWatch::FolderWatch(std::function<void()> changed) : watcher(std::make_unique<Watcher>())
{
    watcher->changed = std::move(changed);
    watcher->notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watcher->notify < 0 || pipe2(watcher->wake, O_CLOEXEC) != 0)
        return;
    watcher->thread = std::thread([w = watcher.get()] { w->Run(); });
}

FolderWatch::~FolderWatch()
{
    if (watcher->thread.joinable()) {
        const char stop = 0;
        (void)!write(watcher->wake[1], &stop, 1);
        watcher->thread.join();
    }
    for (const int descriptor : {watcher->notify, watcher->wake[0], watcher->wake[1]})
        if (descriptor >= 0)
            close(descriptor);
}

size_t FolderWatch::Watch(const std::vector<std::string> &folders)
{
    if (watcher->notify < 0)
        return 0;
    size_t added = 0;
    const std::lock_guard lock(watcher->mutex);
    std::map<std::string, int> kept;
    for (const std::string &folder : folders) {
        const auto known = watcher->watches.find(folder);
        if (known != watcher->watches.end()) {
            kept.insert(watcher->watches.extract(known));
            continue;
        }
        const int watch = inotify_add_watch(watcher->notify, folder.c_str(),
                                            IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                                IN_MOVED_TO | IN_CREATE | IN_DELETE |
                                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
        if (watch >= 0) {
            kept.emplace(folder, watch);
            ++added;
        }
    }
    for (const auto &[_, watch] : watcher->watches)
        inotify_rm_watch(watcher->notify, watch);
    watcher->watches = std::move(kept);
    return added;
}
