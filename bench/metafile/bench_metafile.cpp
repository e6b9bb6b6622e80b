// Prints how long decoding metafiles takes: the test fixtures (simple and
// detailed, enhanced and placeable) many times each, or the files named on
// the command line, with the median and the slowest of the runs. A file
// the decoder refuses is timed too, and marked so. Text needs Qt's fonts,
// hence the application object; no display is needed.
//   bench_metafile [RUNS] [FILE...]
// bench/metafile/before_after.sh runs it on the dear files and the sample
// icons against the decoder of an earlier commit.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "metafile.h"
#include "metafile_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

void Measure(const char *name, const QByteArray &bytes, int runs)
{
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(runs));
    std::string refused;
    const auto decode = [&] {
        try {
            if (DecodeMetafile(bytes).isNull())
                std::abort();
        } catch (const MetafileError &error) {
            refused = std::string("   refused: ") + error.what();
        }
    };
    if (runs > 1)
        decode(); // fonts and caches warm; a file decoded once is timed cold
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        decode();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%-28s median %12.1f us   slowest %12.1f us   (%d runs)%s\n", name,
                micros[micros.size() / 2], micros.back(), runs, refused.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc > 2) {
        for (int i = 2; i < argc; ++i) {
            QFile file(QString::fromLocal8Bit(argv[i]));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", argv[i]);
                return 1;
            }
            Measure(qPrintable(QFileInfo(file).fileName()), file.readAll(), runs);
        }
        return 0;
    }
    Measure("simple .emf", MakeEnhancedMetafile(), runs);
    Measure("detailed .emf", MakeDetailedEnhancedMetafile(), runs);
    Measure("simple .wmf", MakePlaceableMetafile(), runs);
    Measure("detailed .wmf", MakeDetailedPlaceableMetafile(), runs);
    return 0;
}
