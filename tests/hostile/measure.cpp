// Runs a program and writes its wall time and peak memory, as the kernel
// counted them, to a file: the end-to-end run's figures for "--check",
// which ends too soon to be watched from outside.
//   measure FIGURES PROGRAM [ARG ...]
// FIGURES gets one line, "<milliseconds> <peak kilobytes>"; the exit status
// is the program's (128 + the signal when a signal ended it).
#include <chrono>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FIGURES PROGRAM [ARG ...]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return 2;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (FILE *figures = std::fopen(argv[1], "w")) {
        std::fprintf(figures, "%lld %ld\n", static_cast<long long>(elapsed.count()),
                     usage.ru_maxrss);
        std::fclose(figures);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
