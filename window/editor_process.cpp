/*
 * Starts a program detached with posix_spawnp, in a new session and with an empty signal mask. It
 * then leaves a Started object, parented to the application, to reap the child. Started waits on
 * the child's pidfd through a QSocketNotifier, or polls waitpid every 100 ms where pidfd_open
 * fails. At the first reap it stops watching and schedules its own deletion. If the child failed
 * within QuickEnd ms, it passes Why's text to the callback.
 */
#include "editor_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include "translation.h"

extern char **environ;

namespace {

// A signalled status gives its number and the system's name for it; any other is read as an exit
// code.
QString Why(int status)
{
    if (WIFSIGNALED(status))
        return Translated("EditorProcess", "signal %1: %2")
            .arg(WTERMSIG(status))
            .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
    return Translated("EditorProcess", "exit status %1").arg(WEXITSTATUS(status));
}

// A stopped or continued status does not count as a failure.
bool Failed(int status)
{
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

// One started program, until it ends: it is told of its end by the kernel
// (a pidfd), or, on a kernel without them, looks every tenth of a second.
// Once it has run QuickEnd, its end is only collected, so that it leaves no
// zombie behind.
class Started : public QObject {
public:
    // Parented to the application so it outlives StartOnItsOwn and needs no owner.
    Started(pid_t pid, std::function<void(const QString &)> endedAtOnce)
        : QObject(QCoreApplication::instance()), pid(pid), endedAtOnce(std::move(endedAtOnce))
    {
        running.start();
        // A negative result, as on a kernel without pidfd_open, selects the polling timer.
        const long fd = syscall(SYS_pidfd_open, pid, 0);
        if (fd >= 0) {
            descriptor = int(fd);
            notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, &Started::look);
        } else {
            poll = new QTimer(this);
            connect(poll, &QTimer::timeout, this, &Started::look);
            poll->start(100);
        }
    }
    ~Started() override
    {
        if (descriptor >= 0)
            close(descriptor);
    }

private:
    void look()
    {
        int status = 0;
        // WNOHANG returns 0 while the child runs. A -1 also ends the watch, but only a reap of
        // this pid can report a failure.
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == 0)
            return;
        if (notifier)
            notifier->setEnabled(false);
        if (poll)
            poll->stop();
        // deleteLater rather than delete: look runs inside a signal of one of this object's
        // children.
        deleteLater();
        // An exit status 1 after 800 ms reports "exit status 1"; the same after 5000 ms reports
        // nothing.
        if (ended == pid && running.elapsed() < QuickEnd && Failed(status))
            endedAtOnce(Why(status));
    }

    pid_t pid;
    QSocketNotifier *notifier = nullptr;
    QTimer *poll = nullptr;
    std::function<void(const QString &)> endedAtOnce;
    QElapsedTimer running;
    int descriptor = -1;
};

} // namespace

QString StartOnItsOwn(const QString &program, const QStringList &arguments,
                      const std::function<void(const QString &why)> &endedAtOnce)
{
    // `words` owns the encoded strings while `argv` points into them, until the spawn returns.
    std::vector<std::string> words{QFile::encodeName(program).toStdString()};
    for (const QString &argument : arguments)
        words.push_back(QFile::encodeName(argument).toStdString());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    // Without this, the child would inherit any signals the window has blocked.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns its error number itself rather than setting errno.
    const int error = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return QString::fromLocal8Bit(std::strerror(error));
    new Started(pid, endedAtOnce);
    return {};
}
