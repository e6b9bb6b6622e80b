// Feeds arbitrary bytes to the metafile decoder. A MetafileError is the
// expected answer to most of them; anything else (a crash, a sanitizer
// report, a hang or a slow input, memory without bound) is a finding. Some
// mutations repeat a record many times (record_mutator.h): what a file
// costs to draw grows with its records, and tools/fuzz.sh lets inputs grow
// to hundreds of kilobytes (fuzz_metafile.options).
#include <cstddef>
#include <cstdint>
#include <random>

#include <QByteArray>
#include <QGuiApplication>

#include "metafile.h"
#include "record_mutator.h"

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

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t *data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t *data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 8 == 0)
        if (const std::size_t grown = record_mutator::RepeatRecord(data, size, maxSize, random))
            return grown;
    return LLVMFuzzerMutate(data, size, maxSize);
}
