/*
 * Makes files, named pipes and socket entries for tests, and runs work as an unprivileged user in
 * a forked child whose result comes back through a pipe. On Windows the pipe and socket makers
 * throw and the unprivileged run returns nothing.
 */
#include "test_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// Reads errno, so it must follow the failing call directly or after errno is restored.
[[noreturn]] void Fail(const std::string &what, const fs::path &path)
{
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// The user and group that own nothing.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
#endif

} // namespace

void WriteFile(const fs::path &file, std::string_view bytes)
{
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    // The folders are made first because the stream does not create them.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream's state catches a failed open as well as a failed write.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

#ifdef _WIN32
// Windows has no named pipe or socket in a folder, and no user to become
// that a test could run as: the tests that need them are skipped there.
void MakeFifo(const fs::path &path)
{
    throw std::runtime_error(std::string("no named pipe in a Windows folder: ") + path.string());
}

void MakeSocket(const fs::path &path)
{
    throw std::runtime_error(std::string("no socket in a Windows folder: ") + path.string());
}

std::optional<std::string> RunUnprivileged(const std::function<std::string()> &)
{
    return std::nullopt;
}
#else
void MakeFifo(const fs::path &path)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    // An existing path makes mkfifo fail, which throws.
    if (mkfifo(path.c_str(), 0644) != 0)
        Fail("mkfifo", path);
}

void MakeSocket(const fs::path &path)
{
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    fs::create_directories(folder);
    // sun_path holds 108 bytes, fewer than a temporary folder's path may
    // take: the bare name is bound from inside its folder.
    const std::string name = path.filename().string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name needs room for its terminating NUL, so a name filling all of sun_path is refused.
    if (name.empty() || name.size() >= sizeof address.sun_path)
        throw std::runtime_error("no socket name in " + path.string());
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);

    // O_PATH: the way back needs no right to read the folder we came from.
    const int back = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (back < 0)
        Fail("open", ".");
    if (chdir(folder.c_str()) != 0) {
        close(back);
        Fail("chdir", folder);
    }
    const int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound =
        sock >= 0 && bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    // Saved before close and fchdir can overwrite errno, and restored so Fail reports the bind or
    // socket error.
    const int bindError = errno;
    if (sock >= 0)
        close(sock);
    // The process returns to its first folder before anything throws, so a failed bind never
    // leaves the working directory changed.
    const bool returned = fchdir(back) == 0;
    close(back);
    if (!returned)
        Fail("fchdir back from", folder);
    errno = bindError;
    if (!bound)
        Fail("bind", path);
}

std::optional<std::string> RunUnprivileged(const std::function<std::string()> &work)
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return std::nullopt;
    }
    // Groups, then group id, then user id: once the user id is dropped, the group can no longer be
    // changed. Exit status 2 marks a failed drop.
    if (child == 0) {
        close(channel[0]);
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(NoGroup) != 0 || setuid(Nobody) != 0))
            _exit(2);
        std::string result;
        try {
            result = work();
        } catch (const std::exception &error) {
            result = error.what();
        }
        // Writes may be partial, so the loop resumes at the unsent offset.
        for (size_t sent = 0; sent < result.size();) {
            const ssize_t wrote = write(channel[1], result.data() + sent, result.size() - sent);
            if (wrote <= 0)
                _exit(3);
            sent += size_t(wrote);
        }
        _exit(0);
    }
    // Closing the parent's write end lets read return 0 once the child's end closes; otherwise the
    // loop below would never finish.
    close(channel[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        result.append(buffer, size_t(got));
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A signal or exit status 2 or 3 gives nothing even when some bytes were read.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}
#endif
