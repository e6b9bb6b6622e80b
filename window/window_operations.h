#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "mod_check.h"
#include "mod_inputs.h"

class QAction;
class QDockWidget;
class QObject;
class QScrollArea;
class QToolBar;

// What one reading of the mod's files gave.
struct ModReading {
    // The first error the readers or an icon met: the views, the tables and
    // the icons were left as they were. None when the views show the files.
    std::optional<QString> error;
    // The files as read: the definition files' states as taken before the
    // reading, the icons' and their folders' as taken before decoding.
    ModInputs inputs;
    // Every problem the check found in that same reading, when they were
    // asked for.
    std::optional<std::vector<ReportedProblem>> problems;
};

// What the parts that work on the main window may do with it, each by name:
// the edit loop, find and the keys, and the problems list through the edit
// loop. They see none of its widgets but the two views they move about in;
// the window (TForm1) keeps the rest to itself and wires them up.
class WindowOperations {
public:
    // ScrollBox1, the items' view, and ScrollBox2, the combinations'.
    virtual QScrollArea *itemView() const = 0;
    virtual QScrollArea *combinationView() const = 0;
    // The view on the tab in front.
    virtual QScrollArea *frontView() const = 0;
    // Brings the next tab (`step` 1) or the one before (-1) to the front,
    // from the last round to the first and back.
    virtual void switchTab(int step) = 0;

    // A key or command that works anywhere in the window, while it lives.
    virtual void addKey(QAction *action) = 0;
    // The find bar's area, along the window's bottom edge.
    virtual void addFindArea(QToolBar *area) = 0;
    // A panel docked at the bottom, `height` pixels high (the problems list).
    virtual void addBottomPanel(QDockWidget *panel, int height) = 0;
    // Calls `then` once the view in front has next been painted (at start,
    // the window's first paint), while `context` lives (CallAfterFirstPaint).
    virtual void afterNextPaint(QObject *context, std::function<void()> then) = 0;

    // Reads the mod again and rebuilds the views in place (TForm1::Reload).
    virtual ModReading readModAgain(std::vector<FileState> definitionsBefore,
                                    const std::vector<FileState> &iconsShown,
                                    bool problemsWanted) = 0;
    // The files as the start read them, whatever it ended in: the definition
    // files' states taken before they were read, the icons' before any was
    // decoded, so that a change made meanwhile is seen.
    virtual const ModInputs &inputsRead() const = 0;
    // As "Выход": closes the window, which ends the program.
    virtual void quit() = 0;

protected:
    ~WindowOperations() = default;
};
