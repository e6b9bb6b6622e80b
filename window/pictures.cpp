/*
 * Turns mod icon files into images and keeps the results. PictureKindOf picks a decoder from the
 * file name's extension. ReadPictureFile opens the path, checks that what it opened is a regular
 * file, and hands it to DecodePicture. DecodePicture sends bitmaps and icons to Qt's reader and
 * metafiles to the metafile decoder, and turns every failure into PictureError. Pictures::load
 * resolves each mod path once through FindModFile, and loadFile decodes each resolved file once,
 * keeping either the pixmap or the error text so that a repeat call gives the same outcome.
 */
#include "pictures.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QImageReader>

#include "metafile/metafile.h"
#include "mod_paths.h"
#include "picture_error.h"

PictureKind PictureKindOf(const std::string &fileName)
{
    // Either separator ends the folder part: "sys\pic.BMP" gives the name "pic.BMP", the extension
    // "BMP" and, lowered, "bmp", so Bitmap.
    const size_t slash = fileName.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Only the last dot counts, so "a.tar.ico" is an icon; a name with no dot gets an empty
    // extension, which matches nothing and throws.
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    const QString lower = QString::fromUtf8(extension).toLower();
    if (lower == u"bmp")
        return PictureKind::Bitmap;
    if (lower == u"ico")
        return PictureKind::Icon;
    if (lower == u"emf" || lower == u"wmf")
        return PictureKind::Metafile;
    throw PictureError("Unknown picture file extension (." + extension + ")");
}

namespace {

QImage ReadWithQt(QIODevice &file, const char *format, const char *refusal)
{
    // A function-local static runs its initialiser once per process, so the global allocation
    // limit is set before the first read and never again.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(AllocationLimitMegabytes);
        return true;
    }();
    Q_UNUSED(limited);

    // The extension alone decides: a PNG named ".bmp" is no bitmap.
    QImageReader reader(&file, format);
    // With both switched off, the reader uses only the given format and never looks at the content
    // to pick another.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(refusal);
    return image;
}

} // namespace

QImage DecodePicture(QIODevice &file, PictureKind kind)
{
    switch (kind) {
    case PictureKind::Bitmap:
        return ReadWithQt(file, "bmp", "Bitmap image is not valid");
    case PictureKind::Icon:
        return ReadWithQt(file, "ico", "Icon image is not valid");
    case PictureKind::Metafile:
        try {
            // The size is checked before anything is read, so an oversized metafile costs no read.
            // The MetafileError is rethrown as PictureError, so callers catch one type.
            if (file.size() > MaxMetafileBytes)
                throw MetafileError();
            return DecodeMetafile(file.read(MaxMetafileBytes));
        } catch (const MetafileError &error) {
            throw PictureError(error.what());
        }
    }
    // Reached only for a value outside the three enumerators, since each case returns or throws.
    throw PictureError("Unknown picture kind");
}

QImage ReadPictureFile(const std::string &path, PictureKind kind)
{
    // O_NONBLOCK: should the file have been replaced by a FIFO since it was
    // found, opening it must not wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        // errno is copied first, because the filesystem calls on the next line may change it.
        const std::string reason = std::strerror(errno);
        const std::string fullPath = std::filesystem::absolute(path).lexically_normal().string();
        throw PictureError("Cannot open file \"" + fullPath + "\". " + reason);
    }
    QFile file;
    // AutoCloseHandle hands the descriptor to the QFile, which closes it when it goes out of
    // scope, on the early return and on a throw alike.
    file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat info {};
    // fstat asks about the object actually opened rather than looking the path up again; a
    // directory or device gives an empty image and no error.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return DecodePicture(file, kind);
}

QPixmap Pictures::load(const std::string &modPath)
{
    auto resolved = filesByModPath.find(modPath);
    if (resolved == filesByModPath.end())
        resolved = filesByModPath.emplace(modPath, FindModFile(modPath).value_or("")).first;
    if (resolved->second.empty())
        return {};
    // As written, since that is the name the user knows.
    const PictureKind kind = PictureKindOf(modPath);
    return loadFile(resolved->second, kind);
}

QPixmap Pictures::loadFile(const std::string &path, PictureKind kind)
{
    // Keyed by resolved path, so two mod paths that name one file share a single decode.
    auto known = outcomesByFile.find(path);
    if (known == outcomesByFile.end()) {
        Outcome outcome;
        try {
            outcome.picture = QPixmap::fromImage(ReadPictureFile(path, kind));
        } catch (const PictureError &error) {
            outcome.error = error.what();
        }
        // Failures are stored as well, so a bad file is not opened again and throws the same text
        // each time.
        known = outcomesByFile.emplace(path, std::move(outcome)).first;
    }
    if (!known->second.error.empty())
        throw PictureError(known->second.error);
    return known->second.picture;
}
