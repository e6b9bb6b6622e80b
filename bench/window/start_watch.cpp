#include "start_watch.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/damage.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

long PeakKilobytesOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Nanoseconds the process's main thread has run.
long long RunNanosecondsOf(pid_t pid)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long ran = -1;
    schedstat >> ran;
    return ran;
}

// Waits until the program has nothing left to do (it ran for less than a
// millisecond in each of two 25 ms spans): work it put off until after its
// first paint is done then. Returns when that began.
Clock::time_point WaitUntilIdle(pid_t pid)
{
    Clock::time_point busyUntil = Clock::now();
    const Clock::time_point deadline = busyUntil + std::chrono::seconds(10);
    long long ran = RunNanosecondsOf(pid);
    int quietSpans = 0;
    while (quietSpans < 2 && Clock::now() < deadline) {
        usleep(25'000);
        const long long now = RunNanosecondsOf(pid);
        if (now < 0)
            break;
        if (now - ran < 1'000'000) {
            ++quietSpans;
        } else {
            quietSpans = 0;
            busyUntil = Clock::now();
        }
        ran = now;
    }
    return busyUntil;
}

} // namespace

std::vector<char *> SpawnArguments(std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

StartWatch::StartWatch()
{
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        connection = nullptr;
        return;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Without a window manager every top-level window is a child of the root:
    // its creation and its mapping are reported here.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    pidAtom = atom ? atom->atom : 0;
    free(atom);
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        return;
    xcb_damage_query_version_reply_t *version = xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr);
    if (version)
        damageEvent = damage->first_event;
    free(version);
    xcb_flush(connection);
}

StartWatch::~StartWatch()
{
    if (connection)
        xcb_disconnect(connection);
}

long StartWatch::windowPid(xcb_window_t window)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    long pid = -1;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<uint32_t *>(xcb_get_property_value(reply));
    free(reply);
    return pid;
}

std::optional<StartFigures> StartWatch::measure(const std::vector<std::string> &command,
                                                const std::filesystem::path &folder)
{
    if (!ready())
        return std::nullopt;
    while (xcb_generic_event_t *old = xcb_poll_for_event(connection))
        free(old); // an earlier program's last words

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments = command;
    std::vector<char *> argv = SpawnArguments(arguments);

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;

    // Every top-level window made from now on is watched for drawing, from
    // its creation: the program may draw as soon as it is mapped, before this
    // client has heard of the mapping.
    StartFigures figures;
    xcb_window_t shown = 0;
    bool painted = false;
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!painted && Clock::now() < deadline && !xcb_connection_has_error(connection)) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (waitpid(child, nullptr, WNOHANG) == child) {
                child = 0; // ended before it showed a window
                break;
            }
            poll(&watched, 1, 100);
            continue;
        }
        const Clock::time_point now = Clock::now();
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent == root) {
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection);
            }
        } else if (type == XCB_MAP_NOTIFY && !shown) {
            const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (!mapped->override_redirect && windowPid(mapped->window) == child) {
                shown = mapped->window;
                figures.mappedMs = Milliseconds(now - start);
            }
        } else if (type == damageEvent + XCB_DAMAGE_NOTIFY && shown) {
            const auto *damaged = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (damaged->drawable == shown) {
                figures.paintedMs = Milliseconds(now - start);
                figures.idleMs = Milliseconds(WaitUntilIdle(child) - start);
                figures.peakKb = PeakKilobytesOf(child);
                painted = true;
            }
        }
        free(event);
    }
    if (child) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (!painted)
        return std::nullopt;
    return figures;
}

// An X server for the children when there is none. It ends with this
// program, however this program ends.
pid_t StartXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    const pid_t parent = getpid();
    const pid_t server = fork();
    if (server == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: each child's exit would otherwise reset the server and
        // add its reset to the next child's start.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the number and its newline apart: read up to the newline.
    std::string number;
    char buffer[32];
    while (number.find('\n') == std::string::npos) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        number.append(buffer, size_t(got));
    }
    close(fds[0]);
    const size_t end = number.find('\n');
    if (end == std::string::npos || end == 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        return 0;
    }
    setenv("DISPLAY", (":" + number.substr(0, end)).c_str(), 1);
    return server;
}
