#pragma once

#include <string>
#include <vector>

class TForm1;

// What following the files costs on the mod the window shows: each reload
// timed from the save (the items file written again in place, as most
// editors save) to the repainted window, the watch's quiet time included,
// and the resident memory after the first reload and after the last.
struct ReloadFigures {
    std::vector<double> milliseconds;
    long residentAfterFirstKb = 0;
    long residentAfterLastKb = 0;
};

ReloadFigures MeasureReloads(TForm1 &form, int reloads);

// A figure of this process's /proc/self/status, such as "VmRSS" or "VmHWM",
// in kilobytes; 0 when it has none.
long StatusKilobytes(const std::string &field);

// The figures as lines for the parent to read, and back.
std::string ReloadLines(const ReloadFigures &figures);
bool ReadReloadLine(const std::string &line, ReloadFigures &figures);
