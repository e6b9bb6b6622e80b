#include "pictures.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "metafile_loader.h"
#include "mod_inputs.h"
#include "mod_paths.h"
#include "picture_files.h"
#include "windows_names.h"

namespace {

QImage ReadWithQt(QIODevice &file, const char *format, const char *refusal, int imageNumber = 0)
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(AllocationLimitMegabytes);
        return true;
    }();
    Q_UNUSED(limited);

    // The extension alone decides: a PNG named ".bmp" is no bitmap.
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    if (imageNumber != 0 && !reader.jumpToImage(imageNumber))
        throw PictureError(refusal);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(refusal);
    return image;
}

// The image Windows shows of the icon file (ChooseIconImage), its directory
// read without consuming it.
int ChooseIconImage(QIODevice &file)
{
    const QByteArray header = file.peek(6);
    const int count = header.size() < 6 ? 0
                                        : static_cast<unsigned char>(header[4]) |
                                              static_cast<unsigned char>(header[5]) << 8;
    const QByteArray directory = file.peek(6 + 16 * qint64(count));
    return ::ChooseIconImage(std::string_view(directory.constData(), size_t(directory.size())),
                             file.size());
}

QImage ReadIcon(QIODevice &file)
{
    const int image = ChooseIconImage(file);
    if (image < 0)
        throw PictureError("Icon image is not valid");
    return ReadWithQt(file, "ico", "Icon image is not valid", image);
}

} // namespace

QImage DecodePicture(QIODevice &file, PictureKind kind)
{
    switch (kind) {
    case PictureKind::Bitmap:
        return ReadWithQt(file, "bmp", "Bitmap image is not valid");
    case PictureKind::Icon:
        return ReadIcon(file);
    case PictureKind::Metafile:
        if (file.size() > MaxMetafileBytes)
            throw PictureError(MetafileNotValid);
        return DecodeWithMetafileModule(file.read(MaxMetafileBytes));
    }
    throw PictureError("Unknown picture kind");
}

QImage ReadPictureFile(const std::string &path, PictureKind kind)
{
    // O_NONBLOCK: should the file have been replaced by a FIFO since it was
    // found, opening it must not wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        const std::string reason = std::strerror(errno);
        // A name kept as raw Windows-1251 bytes beside UTF-8 folders would
        // make the message neither, and the box would show it garbled.
        const std::string fullPath =
            ReadablePath(std::filesystem::absolute(path).lexically_normal().string());
        throw PictureError("Cannot open file \"" + fullPath + "\". " + reason);
    }
    QFile file;
    file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    // An icon is a few kilobytes, read in one call: Qt's file device makes
    // nine system calls of each file, which a large mod's hundreds of icons
    // add up. A larger file, or one that cannot be read so, is read through
    // the device.
    constexpr off_t SmallFile = 256 * 1024;
    if (info.st_size > 0 && info.st_size <= SmallFile) {
        QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
        if (pread(descriptor, bytes.data(), size_t(bytes.size()), 0) == info.st_size) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            return DecodePicture(buffer, kind);
        }
    }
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

std::string Pictures::problem(const std::string &path, PictureKind kind)
{
    try {
        loadFile(path, kind);
    } catch (const PictureError &error) {
        return error.what();
    }
    return {};
}

void Pictures::reuseUnchanged(const Pictures &earlier, const std::vector<FileState> &before,
                              const std::vector<FileState> &now)
{
    std::unordered_map<std::string_view, const FileState *> was;
    for (const FileState &state : before)
        if (state.found)
            was.emplace(state.path, &state);
    for (const FileState &state : now) {
        const auto old = was.find(state.path);
        if (!state.found || old == was.end() || !(*old->second == state))
            continue;
        if (const auto outcome = earlier.outcomesByFile.find(state.path);
            outcome != earlier.outcomesByFile.end())
            outcomesByFile.emplace(outcome->first, outcome->second);
    }
}

QPixmap Pictures::loadFile(const std::string &path, PictureKind kind)
{
    auto known = outcomesByFile.find(path);
    if (known == outcomesByFile.end()) {
        Outcome outcome;
        try {
            outcome.picture = QPixmap::fromImage(ReadPictureFile(path, kind));
        } catch (const PictureError &error) {
            outcome.error = error.what();
        }
        known = outcomesByFile.emplace(path, std::move(outcome)).first;
    }
    if (!known->second.error.empty())
        throw PictureError(known->second.error);
    return known->second.picture;
}
