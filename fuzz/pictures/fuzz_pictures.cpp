// Feeds bytes to the decoding of an icon file: the first byte chooses the
// extension (even: ".bmp", odd: ".ico"), the rest is the file. Every input
// must end in a picture or a PictureError, within the allocation limit. An
// icon's directory is read by our own code to choose among its images, so
// every count, size and offset in it comes from here too.

#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QCoreApplication>

#include "picture_error.h"
#include "pictures.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The icon decoder is a plugin, found through the application's paths.
    static QCoreApplication application(*argc, *argv);
    // Qt's decoders complain about much of what they are fed; that is no finding.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const PictureKind kind = data[0] % 2 == 0 ? PictureKind::Bitmap : PictureKind::Icon;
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
