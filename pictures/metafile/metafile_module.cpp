#include "metafile/metafile_module.h"

#include <cstring>
#include <exception>

#include <QByteArray>
#include <QImage>

#include "metafile.h"

namespace {

void CopyError(const char *text, char *error, std::size_t errorSize)
{
    if (errorSize == 0)
        return;
    std::strncpy(error, text, errorSize - 1);
    error[errorSize - 1] = '\0';
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool
kettrow_decode_metafile_v1(const char *bytes, std::size_t size, QImage *image, char *error,
                           std::size_t errorSize)
{
    // Nothing may unwind into the caller's frames through C linkage.
    try {
        if (size > std::size_t(MaxMetafileBytes))
            throw MetafileError();
        *image = DecodeMetafile(QByteArray::fromRawData(bytes, qsizetype(size)));
        return true;
    } catch (const std::exception &failure) {
        CopyError(failure.what(), error, errorSize);
    } catch (...) {
        CopyError(MetafileError().what(), error, errorSize);
    }
    return false;
}

// The type the loader casts the symbol to is the function's own.
static_assert(std::is_same_v<decltype(&kettrow_decode_metafile_v1), DecodeMetafileEntry>);
