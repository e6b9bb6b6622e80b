#pragma once

// Times an unmodified program's start from outside it, as a user sees it:
// from exec to its window mapped on the X server, and to the first drawing
// into that window. The watcher is an X client of its own that listens on the
// root window before the program starts, so nothing is missed and nothing
// needs to be built into the program.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include <xcb/xcb.h>

// The argv that posix_spawn takes: pointers into `arguments`, which must
// outlive it, then a null.
std::vector<char *> SpawnArguments(std::vector<std::string> &arguments);

// An X server for the children when there is none (DISPLAY unset): its
// number goes into DISPLAY. It ends with this program, however this program
// ends. Returns its process, 0 when it could not be started.
pid_t StartXvfb();

struct StartFigures {
    double mappedMs = 0;
    double paintedMs = 0;
    // From exec until the program went idle after its first drawing: the
    // work it leaves until after that paint is done then.
    double idleMs = 0;
    long peakKb = 0; // VmHWM once idle
};

class StartWatch {
public:
    StartWatch(); // on $DISPLAY
    ~StartWatch();
    StartWatch(const StartWatch &) = delete;
    StartWatch &operator=(const StartWatch &) = delete;

    bool ready() const { return connection != nullptr && damageEvent != 0; }

    // Starts PROGRAM ARGUMENTS... in FOLDER, its output thrown away, and ends
    // it once its first window is drawn into; nothing when it did not get
    // that far within a generous time.
    std::optional<StartFigures> measure(const std::vector<std::string> &command,
                                        const std::filesystem::path &folder);

private:
    long windowPid(xcb_window_t window);

    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t pidAtom = 0;
    uint8_t damageEvent = 0;
};
