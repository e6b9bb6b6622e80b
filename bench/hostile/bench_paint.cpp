// Paint time of the views on the hostile mods whose texts are the longest:
// the window must stay responsive (a paint within 50 ms) whatever a mod holds.
// Opens each mod with the real TForm1, shows it, and times full repaints of
// each tab's visible area, scrolled to the start and to the far right.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <unistd.h>

#include "definitions.h"
#include "hostile_mods.h"
#include "main_window.h"
#include "window_parts.h"

namespace fs = std::filesystem;

namespace {

struct Figures {
    double median;
    double max;
};

Figures TimeRepaints(QScrollArea *area, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // grab() renders the visible area and everything on it, as an
        // expose would, whatever the window system does with the result.
        QElapsedTimer timer;
        timer.start();
        const QPixmap shot = area->viewport()->grab();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (run == 0 && !qEnvironmentVariableIsEmpty("KETTROW_PAINT_SHOTS"))
            shot.save(qEnvironmentVariable("KETTROW_PAINT_SHOTS") + QStringLiteral("/") +
                      QString::number(quintptr(area)) + QStringLiteral("-") +
                      QString::number(area->horizontalScrollBar()->value()) +
                      QStringLiteral(".png"));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kettrow"));

    const fs::path root = fs::temp_directory_path() / ("kettrow-paint-" + std::to_string(getpid()));
    const fs::path previous = fs::current_path();
    std::printf("%-28s %-6s %-10s %12s %12s   (target: a paint <= 50 ms)\n", "mod", "tab",
                "scrolled", "median ms", "max ms");
    for (const HostileMod &mod : HostileMods()) {
        if (mod.name != "name_of_one_megabyte" && mod.name != "undefined_windows_1251" &&
            mod.name != "beyond_the_tables" && mod.name != "million_short_lines")
            continue;
        ResetDefinitions();
        const fs::path folder = root / mod.name;
        mod.write(folder);
        fs::current_path(folder);
        TForm1 form;
        form.show();
        QApplication::processEvents();
        for (int tab = 0; tab < 2; ++tab) {
            WindowParts(form).PageControl1->setCurrentIndex(tab);
            QScrollArea *area =
                tab == 0 ? WindowParts(form).ScrollBox1 : WindowParts(form).ScrollBox2;
            QApplication::processEvents();
            for (const bool right : {false, true}) {
                area->horizontalScrollBar()->setValue(
                    right ? area->horizontalScrollBar()->maximum() / 2 : 0);
                QApplication::processEvents();
                const Figures figures = TimeRepaints(area, 15);
                std::printf("%-28s %-6s %-10s %12.2f %12.2f\n", mod.name.c_str(),
                            tab == 0 ? "items" : "combis", right ? "halfway" : "start",
                            figures.median, figures.max);
            }
        }
        fs::current_path(previous);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
