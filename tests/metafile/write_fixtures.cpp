// Writes the fixture metafiles into a folder: the fuzzer's seeds and the
// icons of the sample mod are made with it.
#include <cstdio>

#include <QDir>
#include <QFile>

#include "metafile_fixtures.h"

namespace {

bool Write(const QDir &folder, const char *name, const QByteArray &bytes)
{
    QFile file(folder.filePath(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    return false;
}

// The files that were dear to draw, and large honest icons: the
// benchmark's cases, too large to keep in the tree.
bool WriteDear(const QDir &folder)
{
    return Write(folder, "pattern-256.wmf", MakePatternFillsPlaceable(2048, 256)) &&
           Write(folder, "pattern-1024.wmf", MakePatternFillsPlaceable(2048, 1024)) &&
           Write(folder, "pattern-2000.wmf", MakePatternFillsPlaceable(2048, 2000)) &&
           Write(folder, "pattern-8000.emf", MakePatternFillsEnhanced(1024, 8000)) &&
           Write(folder, "rectangles-250000.wmf", MakeManyRectanglesPlaceable(250000)) &&
           Write(folder, "large-256-3000.wmf", MakeLargeIconPlaceable(256, 3000)) &&
           Write(folder, "large-256-3000.emf", MakeLargeIconEnhanced(256, 3000)) &&
           Write(folder, "large-1024-500.wmf", MakeLargeIconPlaceable(1024, 500)) &&
           Write(folder, "large-1024-500.emf", MakeLargeIconEnhanced(1024, 500));
}

} // namespace

int main(int argc, char **argv)
{
    const bool dear = argc == 3 && QByteArray(argv[1]) == "--dear";
    if (argc != 2 && !dear) {
        std::fprintf(stderr, "usage: %s [--dear] FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
    if (dear)
        return WriteDear(folder) ? 0 : 1;
    FixtureShape blue;
    blue.red = 0;
    blue.blue = 255;
    const bool ok = Write(folder, "red.emf", MakeEnhancedMetafile()) &&
                    Write(folder, "blue.wmf", MakePlaceableMetafile(blue)) &&
                    Write(folder, "thousand.wmf", MakePlaceableMetafile({}, 1000)) &&
                    Write(folder, "detailed.emf", MakeDetailedEnhancedMetafile()) &&
                    Write(folder, "detailed.wmf", MakeDetailedPlaceableMetafile());
    // Colours that are no SVG keyword: orange (200, 100, 0) and plum
    // (90, 0, 90).
    const bool colours =
        Write(folder, "orange_fill.wmf",
              MakePlaceableColourMetafile(ColourPart::Fill, 200, 100, 0)) &&
        Write(folder, "plum_pen.wmf", MakePlaceableColourMetafile(ColourPart::Pen, 90, 0, 90)) &&
        Write(folder, "orange_text.wmf",
              MakePlaceableColourMetafile(ColourPart::Text, 200, 100, 0)) &&
        Write(folder, "plum_bitmap.wmf",
              MakePlaceableColourMetafile(ColourPart::Bitmap, 90, 0, 90));
    const bool shapes = Write(folder, "shapes.wmf", MakeShapesPlaceableMetafile());
    // A few bytes that claim a 2048 by 2048 pattern: the fuzzers repeat
    // the fill records to find what each costs.
    const bool patterns =
        Write(folder, "rle_pattern.wmf", MakeCompressedPatternFillsPlaceable(2048, 2)) &&
        Write(folder, "rle_pattern.emf", MakeCompressedPatternFillsEnhanced(2048, 2));
    return ok && colours && shapes && patterns ? 0 : 1;
}
