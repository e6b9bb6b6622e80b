// The metafile decoder's work budget against the clock. First what one unit
// of each kind of work costs, in its slowest path: the time of a file that
// asks much of that kind, less the time of the same file without it,
// divided by the work asked; and how long kMaxWork of it would take. Then,
// for the fixtures, the metafile mod's icons (named on the command line)
// and large honest icons: the work each spends and how many times over it
// fits in the budget.
//   bench_work [FILE...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "metafile.h"
#include "metafile_bytes.h"
#include "metafile_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

// The fastest of a few decodes, in nanoseconds: the least disturbed.
double Nanoseconds(const QByteArray &bytes)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const Clock::time_point start = Clock::now();
        try {
            DecodeMetafile(bytes);
        } catch (const MetafileError &) {
        }
        best =
            std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    return best;
}

void PerUnit(const char *kind, std::int64_t weight, const QByteArray &with,
             const QByteArray &without, double units)
{
    const double each = (Nanoseconds(with) - Nanoseconds(without)) / units;
    std::printf("%-40s %8.3f ns each, weight %7lld: %6.3f ns a unit, kMaxWork in %6.2f s\n", kind,
                each, static_cast<long long>(weight), each / double(weight),
                each / double(weight) * double(metafile::kMaxWork) / 1e9);
}

QByteArray WithCopies(QByteArray bytes, qsizetype record, qsizetype size, int copies, bool enhanced)
{
    const QByteArray one = bytes.mid(record, size);
    bytes.insert(record + size, one.repeated(copies));
    if (enhanced) {
        metafile::Put32(bytes, 48, static_cast<quint32>(bytes.size()));
        metafile::Put32(bytes, 52, static_cast<quint32>(copies + 7));
    }
    return bytes;
}

// A `side` square picture filled whole by `fills` rectangles; the fixtures
// end with the rectangle and EOF.
QByteArray Fills(bool enhanced, int side, int fills)
{
    FixtureShape shape;
    shape.pictureWidth = shape.pictureHeight = shape.width = shape.height = side;
    shape.left = shape.top = 0;
    if (enhanced) {
        const QByteArray bytes = MakeEnhancedMetafile(shape);
        return WithCopies(bytes, bytes.size() - 20 - 24, 24, fills - 1, true);
    }
    const QByteArray bytes = MakePlaceableMetafile(shape, 96);
    return WithCopies(bytes, bytes.size() - 6 - 14, 14, fills - 1, false);
}

void Margin(const std::string &name, const QByteArray &bytes)
{
    std::string outcome = "drawn";
    try {
        DecodeMetafile(bytes);
    } catch (const MetafileError &error) {
        outcome = error.what();
    }
    const double spent = double(metafile::LastWorkSpent());
    std::printf("%-28s work %14.0f  %9.1f times inside the budget  (%s)\n", name.c_str(), spent,
                double(metafile::kMaxWork) / std::max(spent, 1.0), outcome.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    using namespace metafile;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    Nanoseconds(MakeDetailedPlaceableMetafile()); // fonts and caches warm

    std::printf("kMaxWork %lld\n", static_cast<long long>(kMaxWork));
    PerUnit("pixel filled (placeable, 2048 square)", kPixelWork, Fills(false, 2048, 101),
            Fills(false, 2048, 1), 100.0 * 2048 * 2048);
    PerUnit("pixel filled (enhanced, 2048 square)", kPixelWork, Fills(true, 2048, 101),
            Fills(true, 2048, 1), 100.0 * 2048 * 2048);
    PerUnit("rectangle played and filled (placeable)", kRecordWork + kDrawWork,
            MakeManyRectanglesPlaceable(50000), MakeManyRectanglesPlaceable(0), 50000);
    PerUnit("SVG element (enhanced, small fills)", kElementWork, Fills(true, 32, 5001),
            Fills(true, 32, 1), 5000);
    PerUnit("bitmap pixel read from libwmf", kReadPixelWork, MakePatternFillsPlaceable(2048, 1),
            MakePatternFillsPlaceable(2048, 0), 2048.0 * 2048);
    PerUnit("bitmap pixel through PNG (enhanced)", kPngPixelWork, MakeLargeIconEnhanced(1024, 0),
            MakeLargeIconEnhanced(16, 0), 1024.0 * 1024);
    PerUnit("pattern tile pixel drawn (enhanced)", kPixelWork * 2,
            MakePatternFillsEnhanced(1024, 201), MakePatternFillsEnhanced(1024, 1),
            200.0 * 1024 * 1024);
    PerUnit("compressed bitmap pixel decoded (placeable)", kDecodedPixelWork,
            MakeCompressedPatternFillsPlaceable(2048, 0),
            MakeCompressedPatternFillsPlaceable(16, 0), 2048.0 * 2048);

    std::printf("\n");
    Margin("simple .emf", MakeEnhancedMetafile());
    Margin("detailed .emf", MakeDetailedEnhancedMetafile());
    Margin("simple .wmf", MakePlaceableMetafile());
    Margin("detailed .wmf", MakeDetailedPlaceableMetafile());
    Margin("shapes .wmf", MakeShapesPlaceableMetafile());
    Margin("large 256, 3000 shapes .wmf", MakeLargeIconPlaceable(256, 3000));
    Margin("large 256, 3000 shapes .emf", MakeLargeIconEnhanced(256, 3000));
    Margin("large 1024, 500 shapes .wmf", MakeLargeIconPlaceable(1024, 500));
    Margin("large 1024, 500 shapes .emf", MakeLargeIconEnhanced(1024, 500));
    Margin("pattern 2048 x 2000 .wmf", MakePatternFillsPlaceable(2048, 2000));
    Margin("pattern 1024 x 8000 .emf", MakePatternFillsEnhanced(1024, 8000));
    Margin("250000 rectangles .wmf", MakeManyRectanglesPlaceable(250000));
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (file.open(QIODevice::ReadOnly))
            Margin(QFileInfo(file).fileName().toStdString(), file.readAll());
    }
    return 0;
}
