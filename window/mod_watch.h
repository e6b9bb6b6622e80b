#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QTimer>

class QSocketNotifier;

// Tells when the entries of some folders have changed and then settled: a
// burst of writes, an editor's temporary file renamed over the old one, a
// folder removed, all give one `settled` once no change has come for
// QuietTime. An editor writes a file within a few milliseconds, so the quiet
// time is short: the burst is over as soon as its writes stop, and the
// window follows the save at once. One inotify watch per folder, not per
// file: a file written in place, created, deleted, renamed or changed in its
// attributes counts, and so does a watched folder moved or deleted.
class ModWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int QuietTime = 30; // milliseconds

    explicit ModWatch(QObject *parent = nullptr);
    ~ModWatch() override;

    // An entry to watch for in a folder: its coming back, as a folder made
    // again or moved in, among the folder's other changes, which do not
    // count.
    struct Entry {
        std::string folder;
        std::string name;
    };

    // Watches exactly these folders from now on (paths relative to the
    // working directory, or absolute), and `entry` when there is one. A
    // folder that cannot be watched, or is gone, is left out; returns how
    // many are watched.
    int watch(const std::vector<std::string> &folders, const std::optional<Entry> &entry = {});

signals:
    void settled();

private:
    void readEvents();

    int descriptor = -1;
    QSocketNotifier *notifier = nullptr;
    std::vector<int> watches;
    // The watch of Entry's folder, when it is not one of the folders, and
    // the name that alone counts there.
    int entryWatch = -1;
    std::string entryName;
    QTimer quiet;
};
