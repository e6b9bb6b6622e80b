// Feeds arbitrary bytes to the metafile decoder. A MetafileError is the
// expected answer to most of them; anything else (a crash, a sanitizer
// report, a hang, memory without bound) is a finding.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QGuiApplication>

#include "metafile.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text in a metafile is drawn with Qt's fonts, which need the
    // application object; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        DecodeMetafile(bytes);
    } catch (const MetafileError &) {
    }
    return 0;
}
