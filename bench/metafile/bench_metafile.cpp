// Prints how long decoding each test fixture metafile takes: the simple and
// the detailed enhanced and placeable metafiles, many times each, with the
// median and the slowest of the runs. Text needs Qt's fonts, hence the
// application object; no display is needed.
//   bench_metafile [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QByteArray>
#include <QGuiApplication>

#include "metafile.h"
#include "metafile_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

void Measure(const char *name, const QByteArray &bytes, int runs)
{
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(runs));
    DecodeMetafile(bytes); // fonts and caches warm
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        const QImage image = DecodeMetafile(bytes);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (image.isNull())
            std::abort();
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%-20s median %8.1f us   slowest %8.1f us   (%d runs)\n", name,
                micros[micros.size() / 2], micros.back(), runs);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    Measure("simple .emf", MakeEnhancedMetafile(), runs);
    Measure("detailed .emf", MakeDetailedEnhancedMetafile(), runs);
    Measure("simple .wmf", MakePlaceableMetafile(), runs);
    Measure("detailed .wmf", MakeDetailedPlaceableMetafile(), runs);
    return 0;
}
