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

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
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
    return ok && colours && shapes ? 0 : 1;
}
