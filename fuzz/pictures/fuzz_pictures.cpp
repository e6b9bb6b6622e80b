// Feeds bytes to the decoding of an icon file: the first byte chooses the
// extension (even: ".bmp", 1 modulo 4: ".ico", 3 modulo 4: ".emf" or
// ".wmf"), the rest is the file. Every input must end in a picture or a
// PictureError, within the allocation limit and the time limit. An icon's
// directory is read by our own code to choose among its images, so every
// count, size and offset in it comes from here too. Metafiles grow by
// repeated records as in fuzz_metafile.

#include <cstddef>
#include <cstdint>
#include <random>

#include <QBuffer>
#include <QGuiApplication>

#include "metafile_loader.h"
#include "picture_files.h"
#include "pictures.h"
#include "record_mutator.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The icon decoder is a plugin, found through the application's paths;
    // text in a metafile is drawn with Qt's fonts, which need the GUI
    // application, and the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    // Run from a folder of its own, it names the module the build made.
    SetMetafileModulePath(KETTROW_METAFILE_MODULE);
    // Qt's decoders complain about much of what they are fed; that is no finding.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const PictureKind kind = data[0] % 2 == 0   ? PictureKind::Bitmap
                             : data[0] % 4 == 1 ? PictureKind::Icon
                                                : PictureKind::Metafile;
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    try {
        const QImage image = DecodePicture(file, kind);
        if (image.isNull())
            __builtin_trap(); // a picture is returned only when decoded
    } catch (const PictureError &) {
    }
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize,
                                          unsigned int seed)
{
    std::minstd_rand random(seed);
    if (size > 1 && data[0] % 4 == 3 && random() % 8 == 0)
        if (const size_t grown =
                record_mutator::RepeatRecord(data + 1, size - 1, maxSize - 1, random))
            return grown + 1;
    return LLVMFuzzerMutate(data, size, maxSize);
}
