/*
 * Tells a picture's kind from its file name's extension, and picks which image of an icon or
 * cursor file's directory to show at 32 x 32. ChooseIconImage reads the directory's little-endian
 * fields with LittleEndian, checks that each entry's bytes lie within the file, and keeps the best
 * entry so far by distance, then area, then depth. PictureKindOf throws PictureError for any
 * extension it does not know.
 */
#include "picture_files.h"

#include <cstdlib>

namespace {

// An icon file's directory: six bytes (reserved 0, type 1 for icons or 2 for
// cursors, the number of images), then sixteen bytes per image.
struct IconEntry {
    int width;
    int height;
    int depth; // bits per pixel
};

// Assembles `size` bytes from `at`, the last byte read first so that it ends up highest: bytes
// 0x34 0x12 give 0x1234. The caller checks that the bytes are there.
uint32_t LittleEndian(std::string_view bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

int ChooseIconImage(std::string_view directory, int64_t fileSize)
{
    constexpr int WantedSize = 32;
    const std::string_view header = directory.substr(0, 6);
    if (header.size() < 6 || LittleEndian(header, 0, 2) != 0)
        return -1;
    const uint32_t type = LittleEndian(header, 2, 2);
    const int count = int(LittleEndian(header, 4, 2));
    if ((type != 1 && type != 2) || count == 0)
        return -1;
    // Every entry's sixteen bytes must be present, so three images need at least 54 bytes.
    if (directory.size() < 6 + 16 * size_t(count))
        return -1;

    int best = -1;
    IconEntry chosen{};
    for (int index = 0; index < count; ++index) {
        const size_t at = 6 + 16 * size_t(index);
        const int width = static_cast<unsigned char>(directory[at]);
        const int height = static_cast<unsigned char>(directory[at + 1]);
        const int colours = static_cast<unsigned char>(directory[at + 2]);
        const int bitCount = int(LittleEndian(directory, at + 6, 2));
        const int64_t bytes = LittleEndian(directory, at + 8, 4);
        const int64_t offset = LittleEndian(directory, at + 12, 4);
        // An image's data must start after the directory and end within the file. A single bad
        // entry rejects the whole file, not just that image.
        if (bytes == 0 || offset < 6 + 16 * int64_t(count) || offset + bytes > fileSize)
            return -1;

        // A stored width or height of 0 means 256 pixels, since one byte holds at most 255.
        IconEntry entry{width == 0 ? 256 : width, height == 0 ? 256 : height, bitCount};
        if (entry.depth == 0) {
            // Older files give the palette's size instead; none means 256.
            entry.depth = 8;
            // Takes the smallest depth whose colours cover the palette: 16 colours give 4 bits,
            // and 5 colours give 3.
            if (colours != 0)
                for (entry.depth = 1; (1 << entry.depth) < colours; ++entry.depth) {
                }
        }
        const auto distance = [&](const IconEntry &e) {
            return std::abs(e.width - WantedSize) + std::abs(e.height - WantedSize);
        };
        const auto area = [](const IconEntry &e) { return e.width * e.height; };
        // Ties in distance go to the larger image, then the deeper one, and a full tie keeps the
        // earlier index. For example, 48x48 and 16x16 are both 32 away, so 48x48 wins.
        const bool better = best < 0 || distance(entry) < distance(chosen) ||
                            (distance(entry) == distance(chosen) &&
                             (area(entry) > area(chosen) ||
                              (area(entry) == area(chosen) && entry.depth > chosen.depth)));
        if (better) {
            best = index;
            chosen = entry;
        }
    }
    return best;
}

PictureKind PictureKindOf(const std::string &fileName)
{
    const size_t slash = fileName.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::string lower = extension;
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (lower == "bmp")
        return PictureKind::Bitmap;
    if (lower == "ico")
        return PictureKind::Icon;
    if (lower == "emf" || lower == "wmf")
        return PictureKind::Metafile;
    throw PictureError("Unknown picture file extension (." + extension + ")");
}
