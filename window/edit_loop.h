#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "mod_check.h"
#include "mod_inputs.h"

class ModWatch;
class Navigator;
class ProblemsPanel;
class QAction;
class QLabel;
class QTimer;
class WindowOperations;

// The window following the modder's edits. Once the window is first painted
// it watches the mod's folders; when their changes settle and the files the
// views come from differ, it reloads the views in place (F5 and Ctrl+R do so
// at once). A reload that hits an error keeps the views as they were and
// opens the problems list instead of a box; the next clean one closes the
// list again if it opened by itself. F8, also offered in every context
// menu, opens the list at any time, with every problem the check finds, and
// closes it again.
class EditLoop : public QObject {
    Q_OBJECT

public:
    // `startFailed`: the start-up sequence hit an error and its box has been
    // shown; the problems list opens at once.
    EditLoop(WindowOperations &window, Navigator *navigator, bool startFailed,
             QObject *parent = nullptr);

    QAction *problemsAction() const { return problems; }
    // Null until the list is first opened.
    ProblemsPanel *problemsPanel() const { return panel; }
    // F5's word on what it did, over the bottom of the view in front for
    // NoticeTime: a floating label, so that nothing in the window moves;
    // null until the first F5.
    QLabel *notice() const { return reloadNotice; }
    static constexpr int NoticeTime = 2000; // ms
    // Null until watching starts.
    ModWatch *modWatch() const { return watch; }

public slots:
    // F5: reads the mod again now.
    void reload();
    // Opens the problems list, or brings it up to date, with the focus in it.
    void showProblems();
    // F8: as showProblems, or closes the list when it is open.
    void toggleProblems();
    // Sets up the watches; done by itself after the first paint.
    void startWatching();

signals:
    // A reload ended: `clean` when it read without error and the views show
    // the files as they are.
    void reloaded(bool clean);

private:
    void settled();
    void reloadFrom(std::vector<FileState> before);
    // Enters the folder at the mod's path, should it be another than the
    // working directory; false when no folder is there, and the working
    // directory stays.
    bool followFolder();
    // Watches the folders of `read`, and while no folder is at the mod's
    // path, the nearest folder above it, for one to come there.
    void watchFolders(const ModInputs &read, bool there);
    // `found`: the problems as a reading found them; none: the mod is
    // checked now.
    void openProblems(bool byItself, std::optional<std::vector<ReportedProblem>> found = {});
    void closeProblems();
    bool problemsOpen() const;
    void showNotice(const QString &text);

    WindowOperations &window;
    Navigator *navigator;
    QAction *problems;
    ModWatch *watch = nullptr;
    ProblemsPanel *panel = nullptr;
    QLabel *reloadNotice = nullptr;
    QTimer *noticeTimer = nullptr;
    bool panelOpenedByItself = false;
    // The files as they were when the views were last read.
    ModInputs inputs;
    // The icon files as they were when the pictures shown were decoded.
    std::vector<FileState> iconsShown;
    // The mod folder's path: a folder made again there is followed.
    std::string modFolder;
    bool folderThere = true;
};
