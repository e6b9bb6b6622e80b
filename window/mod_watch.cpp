#include "mod_watch.h"

#include <algorithm>
#include <string_view>

#include <unistd.h>

#include <sys/inotify.h>

#include <QSocketNotifier>

namespace {

constexpr uint32_t Changes = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

ModWatch::ModWatch(QObject *parent) : QObject(parent)
{
    quiet.setSingleShot(true);
    quiet.setInterval(QuietTime);
    connect(&quiet, &QTimer::timeout, this, &ModWatch::settled);
    descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0)
        return;
    notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ModWatch::readEvents);
}

ModWatch::~ModWatch()
{
    delete notifier;
    if (descriptor >= 0)
        close(descriptor);
}

int ModWatch::watch(const std::vector<std::string> &folders, const std::optional<Entry> &entry)
{
    if (descriptor < 0)
        return 0;
    // A folder watched again keeps its descriptor; one replaced by another
    // of the same name gets a new one. Every event is read before the old
    // ones are dropped, so none of a change already made is lost.
    std::vector<int> now;
    for (const std::string &folder : folders) {
        const int added = inotify_add_watch(descriptor, folder.c_str(), Changes);
        if (added >= 0)
            now.push_back(added);
    }
    // The folder above a mod folder that went may be a busy one (the home
    // folder, /tmp): only the mod folder's name there counts.
    entryWatch = -1;
    if (entry) {
        const int added = inotify_add_watch(descriptor, entry->folder.c_str(),
                                            IN_CREATE | IN_MOVED_TO | IN_ONLYDIR | IN_MASK_ADD);
        if (added >= 0 && std::find(now.begin(), now.end(), added) == now.end()) {
            now.push_back(added);
            entryWatch = added;
            entryName = entry->name;
        }
    }
    for (int old : watches)
        if (std::find(now.begin(), now.end(), old) == now.end())
            inotify_rm_watch(descriptor, old);
    watches = std::move(now);
    return int(watches.size());
}

void ModWatch::readEvents()
{
    // The events' details do not matter: whoever settles looks at the files.
    alignas(inotify_event) char buffer[16384];
    bool changed = false;
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // IN_IGNORED only says a watch was removed, ours or the kernel's
            // after the folder went, which came with its own event.
            const bool other = event->wd == entryWatch &&
                               std::string_view(event->len ? event->name : "") != entryName;
            if (!(event->mask & IN_IGNORED) && !other)
                changed = true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (changed)
        quiet.start();
}
