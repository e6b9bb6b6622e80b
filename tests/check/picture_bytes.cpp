#include "picture_bytes.h"

namespace {

void Put16(std::string &bytes, uint32_t value)
{
    bytes += char(value & 0xFF);
    bytes += char((value >> 8) & 0xFF);
}

void Put32(std::string &bytes, uint32_t value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// BITMAPINFOHEADER of an uncompressed bottom-up image.
void PutInfoHeader(std::string &bytes, int width, int height, int bitsPerPixel, uint32_t imageSize)
{
    Put32(bytes, 40);
    Put32(bytes, uint32_t(width));
    Put32(bytes, uint32_t(height));
    Put16(bytes, 1);
    Put16(bytes, uint32_t(bitsPerPixel));
    Put32(bytes, 0); // BI_RGB
    Put32(bytes, imageSize);
    Put32(bytes, 2835); // 72 dots per inch
    Put32(bytes, 2835);
    Put32(bytes, 0);
    Put32(bytes, 0);
}

} // namespace

std::string BitmapBytes(int width, int height, uint32_t rgb)
{
    const uint32_t row = (uint32_t(width) * 3 + 3) / 4 * 4;
    const uint32_t imageSize = row * uint32_t(height);
    std::string bytes = "BM";
    Put32(bytes, 14 + 40 + imageSize);
    Put32(bytes, 0);
    Put32(bytes, 14 + 40);
    PutInfoHeader(bytes, width, height, 24, imageSize);
    for (int y = 0; y < height; ++y) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            line += char(rgb & 0xFF);
            line += char((rgb >> 8) & 0xFF);
            line += char((rgb >> 16) & 0xFF);
        }
        line.resize(row, '\0');
        bytes += line;
    }
    return bytes;
}

std::string IconBytes(int width, int height, uint32_t rgb)
{
    // An icon's image is a bitmap of twice its height: the colours, then a
    // mask of one bit a pixel (all clear: every pixel shown), rows of whole
    // 32-bit words.
    const uint32_t colours = uint32_t(width) * uint32_t(height) * 4;
    const uint32_t maskRow = (uint32_t(width) + 31) / 32 * 4;
    const uint32_t mask = maskRow * uint32_t(height);
    std::string image;
    PutInfoHeader(image, width, height * 2, 32, colours + mask);
    for (int pixel = 0; pixel < width * height; ++pixel)
        Put32(image, 0xFF000000u | rgb);
    image.append(mask, '\0');

    std::string bytes;
    Put16(bytes, 0);
    Put16(bytes, 1); // an icon
    Put16(bytes, 1); // of one image
    bytes += char(width >= 256 ? 0 : width);
    bytes += char(height >= 256 ? 0 : height);
    bytes += '\0'; // no palette
    bytes += '\0';
    Put16(bytes, 1);
    Put16(bytes, 32);
    Put32(bytes, uint32_t(image.size()));
    Put32(bytes, 6 + 16);
    return bytes + image;
}
