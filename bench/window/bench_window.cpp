// Starts, in interleaved rounds, the real kettrow program on an empty mod
// (an empty sys folder) and on the largest mod the tables allow, and a bare Qt
// window of kettrow's frame (bench_bare_window), each watched from outside
// until its window is mapped and first drawn into, and prints kettrow's
// figures as ratios to the bare window's in the same round:
//   empty mod, exec to mapped      within 1.15x the bare window's
//   empty mod, peak memory         within 5 MB of the bare window's
//   largest mod, exec to mapped    within 1.6x the bare window's
//   largest mod, peak memory       within 10 MB of the empty mod's
// Then measures the real TForm1 on the largest mod the tables allow (2000 items,
// 2000 combinations of 9 + 9 entries, 300 distinct 32 x 32 BMP icons) against
// an empty mod folder, and prints each figure beside its target:
//   whole process to first paint   within 3x the empty mod's
//   peak memory                    within 20 MB of the empty mod's
//   scroll step                    median <= 4 ms, maximum <= 16 ms
//   window focus change            <= 10 ms
//   find, each keystroke           <= 5 ms (its data is built when the bar opens)
//   filter, each keystroke and Esc 95th percentile <= 16 ms (a frame at 60 Hz)
//   context menu, open to shown    <= 20 ms (the first one builds the cross reference)
//   save to repainted window       95th percentile <= 150 ms, over 100 saves
// and what shows that the indexes wait for their first use: the first
// context menu against the later ones, the find bar's first opening in a
// view against its opening again, and the peak memory at first paint
// against the peak once everything was used.
// Each run is a fresh process of this program ("--child"), so start-up is
// measured whole: exec, Qt's start, reading, building, first paint.
//   bench_window                    runs everything (starts Xvfb if DISPLAY is unset)
//   bench_window --write-mod DIR    only writes the largest mod into DIR
//   bench_window --before KETTROW   also starts an earlier build in the same rounds
//                                   and prints this one's start against it

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include "find_and_keys.h"
#include "find_bar.h"
#include "finder.h"
#include "main_window.h"
#include "navigator.h"
#include "reload_figures.h"
#include "start_watch.h"
#include "test_files.h"
#include "window_parts.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The value that 95 in 100 do not exceed: on a shared machine a single
// maximum is often another program's doing.
double Percentile95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

double Maximum(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Peak resident memory of this process so far, in kilobytes.
long PeakKilobytes()
{
    return StatusKilobytes("VmHWM");
}

void WriteLargestMod(const fs::path &root)
{
    std::mt19937 random(7);
    for (int icon = 0; icon < 300; ++icon) {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(icon * 360 / 300, 180, 200));
        for (int i = 0; i < 32; ++i)
            image.setPixel(i, (i * (icon + 3)) % 32, qRgb(0, 0, 0));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        WriteFile(root / "gfx" / ("icon" + std::to_string(icon) + ".bmp"), bytes.toStdString());
    }
    std::string items;
    for (int id = 1; id <= 2000; ++id) {
        items += "id=" + std::to_string(id) + "\r\nname=Item number " + std::to_string(id) +
                 "\r\nicon=gfx\\icon" + std::to_string(id % 300) +
                 ".bmp\r\ninfo=A description of item " + std::to_string(id) +
                 ", long enough to be like the real ones\r\n";
        if (id % 7 == 0)
            items += "editor=0\r\n";
    }
    WriteFile(root / "sys" / "items.inf", items);
    std::string combinations;
    std::uniform_int_distribution<int> item(1, 2000), count(1, 12), stay(0, 3);
    for (int n = 1; n <= 2000; ++n) {
        combinations += "combi=start\r\nid=combination" + std::to_string(n) + "\r\n";
        for (int p = 0; p < 9; ++p) {
            combinations += "req=" + std::to_string(item(random)) + "," +
                            std::to_string(count(random)) + (stay(random) == 0 ? ",stay" : "") +
                            "\r\n";
            combinations += "gen=" + std::to_string(item(random)) + "," +
                            std::to_string(count(random)) + "\r\n";
        }
    }
    WriteFile(root / "sys" / "combinations.inf", combinations);
}

// ---- the child: one start of the window in a mod folder ----

// Scrolls a view from top to bottom in wheel-sized steps, each step timed
// until its repaint is done.
std::vector<double> ScrollThrough(TForm1 &form, QWidget *tab, QScrollArea *box)
{
    WindowParts(form).PageControl1->setCurrentWidget(tab);
    QApplication::processEvents();
    QScrollBar *bar = box->verticalScrollBar();
    const int step = 3 * bar->singleStep();
    std::vector<double> times;
    for (int value = step; value <= bar->maximum(); value += step) {
        const Clock::time_point start = Clock::now();
        bar->setValue(value);
        QApplication::processEvents();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    return times;
}

std::vector<double> FocusChanges(TForm1 &form)
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("other window"));
    other.setGeometry(700, 0, 200, 100);
    other.show();
    QApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 40; ++i) {
        QWidget *target = i % 2 == 0 ? &other : static_cast<QWidget *>(&form);
        const Clock::time_point start = Clock::now();
        QApplication::setActiveWindow(target);
        QApplication::processEvents();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    return times;
}

// Turns the find bar's filter on in each view and types texts into it, each
// keystroke timed until the rows that match are painted, then Esc, which
// paints every row again. A text found everywhere repacks every row at each
// keystroke; a rare one and one found nowhere leave few or none.
std::vector<double> FilterKeystrokes(TForm1 &form)
{
    std::vector<double> times;
    for (QWidget *tab : {WindowParts(form).TabSheet1, WindowParts(form).TabSheet2}) {
        WindowParts(form).PageControl1->setCurrentWidget(tab);
        QApplication::processEvents();
        for (const QString &text : {QStringLiteral("item"), QStringLiteral("item number 1999"),
                                    QStringLiteral("nowhere to be found")}) {
            WindowParts(form).findAndKeys->filterAction()->trigger();
            WindowParts(form).findAndKeys->findBar()->field()->clear();
            QApplication::processEvents();
            for (QChar c : text) {
                const Clock::time_point start = Clock::now();
                WindowParts(form).findAndKeys->findBar()->field()->insert(QString(c));
                QApplication::processEvents();
                times.push_back(Milliseconds(Clock::now() - start));
            }
            const Clock::time_point start = Clock::now();
            WindowParts(form).findAndKeys->escape();
            QApplication::processEvents();
            times.push_back(Milliseconds(Clock::now() - start));
        }
    }
    return times;
}

// Opens the find bar and types texts into it in each view, each keystroke
// (and each F3) timed until the match is marked and painted. The bar's first
// opening in each view builds that view's data; it is then closed and
// opened again, which finds its data ready.
std::vector<double> FindKeystrokes(TForm1 &form, std::vector<double> &opening,
                                   std::vector<double> &reopening, std::vector<double> &searching)
{
    std::vector<double> times;
    for (QWidget *tab : {WindowParts(form).TabSheet1, WindowParts(form).TabSheet2}) {
        WindowParts(form).PageControl1->setCurrentWidget(tab);
        QApplication::processEvents();
        Clock::time_point start = Clock::now();
        WindowParts(form).findAndKeys->findAction()->trigger();
        QApplication::processEvents();
        opening.push_back(Milliseconds(Clock::now() - start));
        // A rare text, one found everywhere, and one found nowhere, which
        // looks at every row.
        for (const QString &text : {QStringLiteral("item number 1999"), QStringLiteral("Item"),
                                    QStringLiteral("nowhere to be found")}) {
            WindowParts(form).findAndKeys->findBar()->field()->clear();
            QApplication::processEvents();
            for (QChar c : text) {
                start = Clock::now();
                WindowParts(form).findAndKeys->findBar()->field()->insert(QString(c));
                QApplication::processEvents();
                times.push_back(Milliseconds(Clock::now() - start));
            }
            for (int i = 0; i < 10; ++i) {
                start = Clock::now();
                emit WindowParts(form).findAndKeys->findBar()->nextWanted();
                QApplication::processEvents();
                times.push_back(Milliseconds(Clock::now() - start));
            }
            // The search alone, without the painting that shows its match.
            for (qsizetype length = 1; length <= text.size(); ++length) {
                start = Clock::now();
                WindowParts(form).findAndKeys->finder()->find(text.left(length),
                                                              Finder::Step::Next);
                searching.push_back(Milliseconds(Clock::now() - start));
                QApplication::processEvents();
            }
        }
        WindowParts(form).findAndKeys->escape();
        QApplication::processEvents();
        WindowParts(form).findAndKeys->findBar()->field()->clear();
        start = Clock::now();
        WindowParts(form).findAndKeys->findAction()->trigger();
        QApplication::processEvents();
        reopening.push_back(Milliseconds(Clock::now() - start));
        WindowParts(form).findAndKeys->escape();
        QApplication::processEvents();
    }
    return times;
}

// Opens the context menu on rows spread over both views, each timed from the
// request until the menu is shown; the first one builds the cross reference.
std::vector<double> ContextMenus(TForm1 &form)
{
    std::vector<double> times;
    struct View {
        QWidget *tab;
        QScrollArea *box;
        int rowHeight;
        int x; // an item's icon in each row
    } views[] = {
        {WindowParts(form).TabSheet1, WindowParts(form).ScrollBox1, Navigator::ItemRowHeight, 70},
        {WindowParts(form).TabSheet2, WindowParts(form).ScrollBox2, Navigator::CombinationRowHeight,
         170}};
    for (const View &view : views) {
        WindowParts(form).PageControl1->setCurrentWidget(view.tab);
        QApplication::processEvents();
        for (int row = 0; row < 2000; row += 97) {
            const QPoint point(view.x, row * view.rowHeight + 20);
            const Clock::time_point start = Clock::now();
            QMenu *menu = WindowParts(form).navigator->menuAt(view.box, point, &form);
            menu->popup(form.mapToGlobal(QPoint(100, 100)));
            QApplication::processEvents();
            times.push_back(Milliseconds(Clock::now() - start));
            menu->close();
            delete menu;
            QApplication::processEvents();
        }
    }
    return times;
}

void PrintTimes(const char *name, const std::vector<double> &times)
{
    std::cout << name;
    for (double t : times)
        std::cout << ' ' << t;
    std::cout << std::endl;
}

int Child(int argc, char *argv[], const char *folder, bool measure, bool reload)
{
    if (chdir(folder) != 0)
        return 2;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kettrow"));
    TForm1 form;

    struct FirstPaint : QObject {
        bool seen = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !seen) {
                seen = true;
                // Reported once this paint and its flush are done.
                QTimer::singleShot(0, [] {
                    std::cout << "painted " << PeakKilobytes() << std::endl;
                    QApplication::exit(0);
                });
            }
            return false;
        }
    } firstPaint;
    form.installEventFilter(&firstPaint);
    form.show();
    application.exec();
    form.removeEventFilter(&firstPaint);
    if (reload) {
        std::cout << ReloadLines(MeasureReloads(form, 100)) << std::flush;
        return 0;
    }
    if (!measure)
        return 0;

    PrintTimes("scroll",
               ScrollThrough(form, WindowParts(form).TabSheet1, WindowParts(form).ScrollBox1));
    PrintTimes("scroll",
               ScrollThrough(form, WindowParts(form).TabSheet2, WindowParts(form).ScrollBox2));
    PrintTimes("focus", FocusChanges(form));
    std::vector<double> opening, reopening, searching;
    PrintTimes("find", FindKeystrokes(form, opening, reopening, searching));
    PrintTimes("filter", FilterKeystrokes(form));
    PrintTimes("findopen", opening);
    PrintTimes("findreopen", reopening);
    PrintTimes("findsearch", searching);
    PrintTimes("menu", ContextMenus(form));
    std::cout << "peak " << PeakKilobytes() << std::endl;
    return 0;
}

// ---- the parent ----

struct Run {
    double firstPaintMs = 0;
    long peakAtPaintKb = 0;
    long peakKb = 0;
    std::vector<double> scroll;
    std::vector<double> focus;
    std::vector<double> find;
    std::vector<double> findOpening;
    std::vector<double> findReopening;
    std::vector<double> findSearch;
    std::vector<double> filter;
    std::vector<double> menu;
    ReloadFigures reloads;
};

Run RunChild(const std::string &self, const fs::path &folder, bool measure, bool reload = false)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> arguments = {self, "--child", folder.string()};
    if (measure)
        arguments.push_back("--measure");
    if (reload)
        arguments.push_back("--reload");
    std::vector<char *> argv = SpawnArguments(arguments);

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::cerr << "cannot start " << self << "\n";
        std::exit(1);
    }
    close(out[1]);
    Run run;
    std::string pending;
    char buffer[65536];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, size_t(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;
             pending.erase(0, end + 1)) {
            std::istringstream line(pending.substr(0, end));
            std::string key;
            line >> key;
            if (key == "painted") {
                run.firstPaintMs = Milliseconds(Clock::now() - start);
                line >> run.peakAtPaintKb;
                run.peakKb = run.peakAtPaintKb;
            } else if (key == "peak") {
                line >> run.peakKb;
            } else if (ReadReloadLine(pending.substr(0, end), run.reloads)) {
                // read into run.reloads
            } else {
                std::vector<double> &into = key == "scroll"       ? run.scroll
                                            : key == "focus"      ? run.focus
                                            : key == "find"       ? run.find
                                            : key == "findopen"   ? run.findOpening
                                            : key == "findreopen" ? run.findReopening
                                            : key == "findsearch" ? run.findSearch
                                            : key == "filter"     ? run.filter
                                                                  : run.menu;
                for (double t; line >> t;)
                    into.push_back(t);
            }
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.firstPaintMs == 0) {
        std::cerr << "the window on " << folder << " failed\n";
        std::exit(1);
    }
    return run;
}

void Report(const char *figure, const std::string &value, const std::string &target, bool met)
{
    std::printf("%-36s %-30s %-28s %s\n", figure, value.c_str(), target.c_str(),
                met ? "met" : "MISSED");
}

std::string Format(const char *format, double a, double b = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// ---- the real program against the bare window ----

struct StartsAgainstBare {
    int rounds = 0;
    std::vector<StartFigures> bare, empty, largest;
    // With --before PROGRAM: an earlier build, in the same rounds.
    std::vector<StartFigures> beforeEmpty, beforeLargest;
};

StartsAgainstBare MeasureStarts(const fs::path &empty, const fs::path &largest,
                                const std::string &before)
{
    StartWatch watch;
    if (!watch.ready()) {
        std::cerr << "cannot watch the X server's windows (no DAMAGE extension?)\n";
        std::exit(1);
    }
    struct Program {
        std::vector<std::string> command;
        fs::path folder;
        std::vector<StartFigures> StartsAgainstBare::*into;
    };
    std::vector<Program> programs = {{{BARE_WINDOW_PROGRAM}, empty, &StartsAgainstBare::bare},
                                     {{KETTROW_PROGRAM}, empty, &StartsAgainstBare::empty},
                                     {{KETTROW_PROGRAM}, largest, &StartsAgainstBare::largest}};
    if (!before.empty()) {
        programs.push_back({{before}, empty, &StartsAgainstBare::beforeEmpty});
        programs.push_back({{before}, largest, &StartsAgainstBare::beforeLargest});
    }
    StartsAgainstBare starts;
    starts.rounds = 9;
    // One start of each first, not counted: it fills the file cache.
    for (int round = -1; round < starts.rounds; ++round)
        for (size_t i = 0; i < std::size(programs); ++i) {
            // Each round in another order, so that none always follows the same.
            const Program &program =
                programs[(i + size_t(std::max(round, 0))) % std::size(programs)];
            const std::optional<StartFigures> figures =
                watch.measure(program.command, program.folder);
            if (!figures) {
                std::cerr << program.command.front() << " showed no window in " << program.folder
                          << "\n";
                std::exit(1);
            }
            if (round >= 0)
                (starts.*program.into).push_back(*figures);
        }
    return starts;
}

// The median of the per-round values and their spread, as "median (min..max)".
std::string Spread(const std::vector<double> &values, const char *format)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char median[32], least[32], most[32];
    std::snprintf(median, sizeof median, format, Median(values));
    std::snprintf(least, sizeof least, format, *low);
    std::snprintf(most, sizeof most, format, *high);
    return std::string(median) + " (" + least + ".." + most + ")";
}

void PrintStarts(const StartsAgainstBare &starts)
{
    auto figure = [](const std::vector<StartFigures> &runs, auto field) {
        std::vector<double> values;
        for (const StartFigures &run : runs)
            values.push_back(double(run.*field));
        return values;
    };
    auto perRound = [](const std::vector<double> &a, const std::vector<double> &b, auto combine) {
        std::vector<double> values;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            values.push_back(combine(a[i], b[i]));
        return values;
    };
    auto ratio = [](double a, double b) { return a / b; };
    auto megabytesAbove = [](double a, double b) { return (a - b) / 1024; };

    const std::vector<double> bareMapped = figure(starts.bare, &StartFigures::mappedMs),
                              emptyMapped = figure(starts.empty, &StartFigures::mappedMs),
                              largestMapped = figure(starts.largest, &StartFigures::mappedMs),
                              barePainted = figure(starts.bare, &StartFigures::paintedMs),
                              emptyPainted = figure(starts.empty, &StartFigures::paintedMs),
                              largestPainted = figure(starts.largest, &StartFigures::paintedMs),
                              bareIdle = figure(starts.bare, &StartFigures::idleMs),
                              emptyIdle = figure(starts.empty, &StartFigures::idleMs),
                              largestIdle = figure(starts.largest, &StartFigures::idleMs),
                              barePeak = figure(starts.bare, &StartFigures::peakKb),
                              emptyPeak = figure(starts.empty, &StartFigures::peakKb),
                              largestPeak = figure(starts.largest, &StartFigures::peakKb);
    std::printf(
        "the kettrow program against a bare Qt window of its frame: %d interleaved rounds;\n"
        "medians, and in brackets the least..most of the rounds\n\n",
        starts.rounds);
    // Idle: the first moment after the first drawing at which the program
    // had nothing left to do, and the peak memory then.
    std::printf("%-22s %-20s %-20s %-20s %-18s\n", "", "exec to mapped, ms", "exec to drawn, ms",
                "exec to idle, ms", "peak memory, MB");
    auto row = [&](const char *name, const std::vector<double> &mapped,
                   const std::vector<double> &painted, const std::vector<double> &idle,
                   const std::vector<double> &peak) {
        std::vector<double> megabytes;
        for (double kb : peak)
            megabytes.push_back(kb / 1024);
        std::printf("%-22s %-20s %-20s %-20s %-18s\n", name, Spread(mapped, "%.0f").c_str(),
                    Spread(painted, "%.0f").c_str(), Spread(idle, "%.0f").c_str(),
                    Spread(megabytes, "%.1f").c_str());
    };
    row("bare window", bareMapped, barePainted, bareIdle, barePeak);
    row("kettrow, empty mod", emptyMapped, emptyPainted, emptyIdle, emptyPeak);
    row("kettrow, largest mod", largestMapped, largestPainted, largestIdle, largestPeak);
    if (!starts.beforeEmpty.empty()) {
        row("before, empty mod", figure(starts.beforeEmpty, &StartFigures::mappedMs),
            figure(starts.beforeEmpty, &StartFigures::paintedMs),
            figure(starts.beforeEmpty, &StartFigures::idleMs),
            figure(starts.beforeEmpty, &StartFigures::peakKb));
        row("before, largest mod", figure(starts.beforeLargest, &StartFigures::mappedMs),
            figure(starts.beforeLargest, &StartFigures::paintedMs),
            figure(starts.beforeLargest, &StartFigures::idleMs),
            figure(starts.beforeLargest, &StartFigures::peakKb));
    }
    std::printf("\n");

    const std::vector<double> emptyRatio = perRound(emptyMapped, bareMapped, ratio),
                              largestRatio = perRound(largestMapped, bareMapped, ratio),
                              emptyDrawnRatio = perRound(emptyPainted, barePainted, ratio),
                              largestDrawnRatio = perRound(largestPainted, barePainted, ratio),
                              largestIdleRatio = perRound(largestIdle, bareIdle, ratio),
                              emptyAbove = perRound(emptyPeak, barePeak, megabytesAbove),
                              largestAbove = perRound(largestPeak, emptyPeak, megabytesAbove);
    std::printf("%-36s %-30s %-28s\n", "figure (per round)", "measured", "target");
    Report("empty mod, mapped / bare's", Spread(emptyRatio, "%.2fx"), "<= 1.15x",
           Median(emptyRatio) <= 1.15);
    Report("empty mod, peak above bare's", Spread(emptyAbove, "%+.1f MB"), "<= 5 MB",
           Median(emptyAbove) <= 5);
    Report("largest mod, mapped / bare's", Spread(largestRatio, "%.2fx"), "<= 1.6x",
           Median(largestRatio) <= 1.6);
    Report("largest mod, peak above empty's", Spread(largestAbove, "%+.1f MB"), "<= 10 MB",
           Median(largestAbove) <= 10);
    Report("empty mod, drawn / bare's", Spread(emptyDrawnRatio, "%.2fx"), "", true);
    Report("largest mod, drawn / bare's", Spread(largestDrawnRatio, "%.2fx"), "", true);
    Report("largest mod, idle / bare's", Spread(largestIdleRatio, "%.2fx"), "", true);

    if (starts.beforeEmpty.empty())
        return;
    // The earlier build against the same bare window, for comparison.
    for (const auto &[name, runs] :
         {std::pair{"before: empty mod, mapped / bare's", &StartsAgainstBare::beforeEmpty},
          std::pair{"before: largest mod, mapped / bare's", &StartsAgainstBare::beforeLargest}}) {
        const std::vector<double> ratios =
            perRound(figure(starts.*runs, &StartFigures::mappedMs), bareMapped, ratio);
        Report(name, Spread(ratios, "%.2fx"), "", true);
    }
    // This build against the earlier one, round by round.
    std::printf("\nthis build against the one given with --before (per round)\n");
    for (const auto &[name, now, then] :
         {std::tuple{"empty mod", &StartsAgainstBare::empty, &StartsAgainstBare::beforeEmpty},
          std::tuple{"largest mod", &StartsAgainstBare::largest,
                     &StartsAgainstBare::beforeLargest}}) {
        const std::vector<double> mapped = perRound(figure(starts.*now, &StartFigures::mappedMs),
                                                    figure(starts.*then, &StartFigures::mappedMs),
                                                    ratio),
                                  idle =
                                      perRound(figure(starts.*now, &StartFigures::idleMs),
                                               figure(starts.*then, &StartFigures::idleMs), ratio),
                                  peak = perRound(figure(starts.*now, &StartFigures::peakKb),
                                                  figure(starts.*then, &StartFigures::peakKb),
                                                  megabytesAbove);
        Report((std::string(name) + ", mapped / before").c_str(), Spread(mapped, "%.2fx"),
               "<= 1.05x", Median(mapped) <= 1.05);
        Report((std::string(name) + ", idle / before").c_str(), Spread(idle, "%.2fx"), "", true);
        Report((std::string(name) + ", peak above before").c_str(), Spread(peak, "%+.1f MB"), "",
               true);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && std::string(argv[1]) == "--child")
        return Child(argc, argv, argv[2], argc >= 4 && std::string(argv[3]) == "--measure",
                     argc >= 4 && std::string(argv[3]) == "--reload");
    // Only writes the largest mod, for profiling: kettrow can then be started in it.
    if (argc >= 3 && std::string(argv[1]) == "--write-mod") {
        WriteLargestMod(argv[2]);
        return 0;
    }
    // An earlier build of kettrow whose start to compare with this one's.
    const std::string before =
        argc >= 3 && std::string(argv[1]) == "--before" ? fs::absolute(argv[2]).string() : "";

    pid_t xvfb = 0;
    if (!getenv("DISPLAY") || !*getenv("DISPLAY")) {
        xvfb = StartXvfb();
        if (!xvfb) {
            std::cerr << "no X server: set DISPLAY or install Xvfb\n";
            return 1;
        }
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    const fs::path root = fs::temp_directory_path() / ("kettrow-bench-" + std::to_string(getpid()));
    const fs::path empty = root / "empty", largest = root / "largest";
    fs::create_directories(empty);
    WriteLargestMod(largest);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const int starts = 7;

    fs::create_directories(empty / "sys");
    const StartsAgainstBare startFigures = MeasureStarts(empty, largest, before);

    std::vector<double> emptyPaint, largestPaint;
    for (int i = 0; i < starts; ++i) {
        emptyPaint.push_back(RunChild(self, empty, false).firstPaintMs);
        largestPaint.push_back(RunChild(self, largest, false).firstPaintMs);
    }
    const Run emptyRun = RunChild(self, empty, true);
    Run largestRun = RunChild(self, largest, true);
    // Reloads in a window just started, which nothing else has used yet.
    largestRun.reloads = RunChild(self, largest, false, true).reloads;

    const double paintRatio = Median(largestPaint) / Median(emptyPaint);
    const double extraMb = double(largestRun.peakKb - emptyRun.peakKb) / 1024;
    const double extraAtPaintMb = double(largestRun.peakAtPaintKb - emptyRun.peakAtPaintKb) / 1024;
    PrintStarts(startFigures);
    std::printf(
        "\nlargest mod: 2000 items, 2000 combinations of 9 + 9 entries, 300 icons; %d starts "
        "each\n\n",
        starts);
    std::printf("%-36s %-30s %-28s\n", "figure", "measured", "target");
    Report("first paint, empty mod (median)", Format("%.0f ms", Median(emptyPaint)), "", true);
    Report("first paint, largest mod (median)",
           Format("%.0f ms = %.2fx", Median(largestPaint), paintRatio), "<= 3x the empty mod's",
           paintRatio <= 3);
    Report("peak memory above the empty mod's",
           Format("%+.1f MB (%.1f at paint)", extraMb, extraAtPaintMb), "<= 20 MB", extraMb <= 20);
    Report("scroll step, median / max",
           Format("%.2f / %.2f ms", Median(largestRun.scroll), Maximum(largestRun.scroll)),
           "<= 4 / <= 16 ms", Median(largestRun.scroll) <= 4 && Maximum(largestRun.scroll) <= 16);
    Report("focus change, median / max",
           Format("%.2f / %.2f ms", Median(largestRun.focus), Maximum(largestRun.focus)),
           "<= 10 ms", Maximum(largestRun.focus) <= 10);
    Report("find keystroke, median / max",
           Format("%.2f / %.2f ms", Median(largestRun.find), Maximum(largestRun.find)), "<= 5 ms",
           Maximum(largestRun.find) <= 5);
    Report("find keystroke, 95th percentile", Format("%.2f ms", Percentile95(largestRun.find)),
           "<= 5 ms", Percentile95(largestRun.find) <= 5);
    Report("filter keystroke and Esc, p95 / max",
           Format("%.2f / %.2f ms", Percentile95(largestRun.filter), Maximum(largestRun.filter)),
           "95th percentile <= 16 ms", Percentile95(largestRun.filter) <= 16);
    Report("find, the search alone, max", Format("%.2f ms", Maximum(largestRun.findSearch)), "",
           true);
    Report("find bar opening (builds data), max",
           Format("%.2f ms", Maximum(largestRun.findOpening)), "", true);
    Report("context menu, median / max",
           Format("%.2f / %.2f ms", Median(largestRun.menu), Maximum(largestRun.menu)), "<= 20 ms",
           Maximum(largestRun.menu) <= 20);
    Report("context menu, 95th percentile", Format("%.2f ms", Percentile95(largestRun.menu)),
           "<= 20 ms", Percentile95(largestRun.menu) <= 20);

    // Built when first used, not at start: the first use pays for it, the
    // later ones do not, and the start's memory holds none of it.
    const std::vector<double> laterMenus(
        largestRun.menu.begin() + (largestRun.menu.empty() ? 0 : 1), largestRun.menu.end());
    std::printf("\nbuilt on first use (largest mod)\n");
    Report("context menu, first / later median",
           Format("%.2f / %.2f ms", largestRun.menu.empty() ? 0.0 : largestRun.menu.front(),
                  Median(laterMenus)),
           "first builds the cross ref.", true);
    for (size_t view = 0; view < largestRun.findOpening.size(); ++view)
        Report(view == 0 ? "find bar in items, first / again"
                         : "find bar in combis., first / again",
               Format("%.2f / %.2f ms", largestRun.findOpening[view],
                      view < largestRun.findReopening.size() ? largestRun.findReopening[view] : 0),
               "first builds its texts", true);
    Report("peak memory, first paint / all used",
           Format("%.1f / %.1f MB", double(largestRun.peakAtPaintKb) / 1024,
                  double(largestRun.peakKb) / 1024),
           "", true);

    // Following the files: from the save to the window repainted, the
    // watch's quiet time included; the tab behind is built after that, as at
    // a start.
    const std::vector<double> &reloads = largestRun.reloads.milliseconds;
    std::printf("\nreload of the largest mod (%zu saves)\n", reloads.size());
    Report("save to repainted window, median/p95",
           Format("%.0f / %.0f ms", Median(reloads), Percentile95(reloads)), "p95 <= 150 ms",
           reloads.size() == 100 && Percentile95(reloads) <= 150);
    const double growthMb =
        double(largestRun.reloads.residentAfterLastKb - largestRun.reloads.residentAfterFirstKb) /
        1024;
    Report("resident memory, after 100 / after 1",
           Format("%+.1f MB (%.1f MB)", growthMb,
                  double(largestRun.reloads.residentAfterLastKb) / 1024),
           "within 2 MB", growthMb <= 2 && growthMb >= -2);
    std::printf("(scroll steps timed: %zu; empty mod's peak %.1f MB)\n", largestRun.scroll.size(),
                double(emptyRun.peakKb) / 1024);

    fs::remove_all(root);
    if (xvfb) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return 0;
}
