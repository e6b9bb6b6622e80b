#include "reload_figures.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QEvent>

#include "edit_loop.h"
#include "main_window.h"
#include "mod_watch.h"

long StatusKilobytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ':', 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

ReloadFigures MeasureReloads(TForm1 &form, int reloads)
{
    ReloadFigures figures;
    EditLoop &loop = *form.editLoop;
    loop.startWatching();
    for (int i = 0; i < reloads; ++i) {
        // The change: the items file saved again, as an editor does.
        utimensat(AT_FDCWD, "sys/items.inf", nullptr, 0);
        const auto start = std::chrono::steady_clock::now();
        emit loop.modWatch()->settled();
        form.repaint();
        figures.milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        // The old rows go once the new ones are painted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (i == 0)
            figures.residentAfterFirstKb = StatusKilobytes("VmRSS");
    }
    figures.residentAfterLastKb = StatusKilobytes("VmRSS");
    return figures;
}

std::string ReloadLines(const ReloadFigures &figures)
{
    std::ostringstream lines;
    lines << "reload";
    for (double ms : figures.milliseconds)
        lines << ' ' << ms;
    lines << "\nreloadrss " << figures.residentAfterFirstKb << ' ' << figures.residentAfterLastKb
          << '\n';
    return lines.str();
}

bool ReadReloadLine(const std::string &text, ReloadFigures &figures)
{
    std::istringstream line(text);
    std::string key;
    line >> key;
    if (key == "reload") {
        for (double ms; line >> ms;)
            figures.milliseconds.push_back(ms);
        return true;
    }
    if (key == "reloadrss") {
        line >> figures.residentAfterFirstKb >> figures.residentAfterLastKb;
        return true;
    }
    return false;
}
