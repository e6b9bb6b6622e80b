#include "placeable_metafile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QByteArray>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include "c_numbers.h"
#include "metafile_bytes.h"
#include "svg_drawing.h"

namespace metafile {
namespace {

// Placeable Windows metafile layout: a 22-byte header in front of the
// 18-byte standard metafile header, then the records.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableHeaderBytes = 22;
constexpr qsizetype kWmfHeaderBytes = 18;
constexpr qsizetype kWmfRecordHeaderBytes = 6;
constexpr std::uint16_t kMetaEof = 0x0000;

// Bitmaps inside a metafile: libwmf allocates what their headers claim.
constexpr std::int64_t kMaxBitmapSide = kMaxSide;
constexpr std::int64_t kMaxBitmapPixels = 2048 * 2048;
constexpr std::uint32_t kBitmapCoreHeaderBytes = 12;
constexpr std::uint32_t kBitmapInfoHeaderBytes = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

// libwmf works in points: one logical unit of a placeable metafile is
// 72 / inch device units.
constexpr double kPointsPerInch = 72.0;

// Checks a device-independent bitmap of `available` bytes at `offset`:
// its header, its size against the limits, and that its colour table and
// pixels lie inside those bytes.
void CheckBitmap(const Bytes &bytes, qsizetype offset, std::int64_t available) {
    if (available < kBitmapCoreHeaderBytes)
        Reject();
    const std::uint32_t headerSize = bytes.UInt32(offset);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    if (headerSize == kBitmapCoreHeaderBytes) {
        width = bytes.UInt16(offset + 4);
        height = bytes.UInt16(offset + 6);
        bitCount = bytes.UInt16(offset + 10);
    } else {
        if (headerSize < kBitmapInfoHeaderBytes || headerSize > available)
            Reject();
        width = bytes.Int32(offset + 4);
        height = bytes.Int32(offset + 8);
        bitCount = bytes.UInt16(offset + 14);
        compression = bytes.UInt32(offset + 16);
        imageSize = bytes.UInt32(offset + 20);
        coloursUsed = bytes.UInt32(offset + 32);
    }
    height = std::abs(height);
    if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        width * height > kMaxBitmapPixels)
        Reject();
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        Reject();
    if (compression > kBiBitfields || (compression == kBiRle8 && bitCount != 8) ||
        (compression == kBiRle4 && bitCount != 4))
        Reject();
    if (coloursUsed > 256)
        Reject();
    const std::int64_t colours = coloursUsed != 0 ? coloursUsed
                                 : bitCount <= 8  ? std::int64_t{1} << bitCount
                                                  : 0;
    const std::int64_t tableBytes = colours * (headerSize == kBitmapCoreHeaderBytes ? 3 : 4) +
                                    (compression == kBiBitfields ? 12 : 0);
    const std::int64_t pixelBytes = available - headerSize - tableBytes;
    const std::int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
    if (pixelBytes < 0 || imageSize > pixelBytes)
        Reject();
    if ((compression == kBiRgb || compression == kBiBitfields) && rowBytes * height > pixelBytes)
        Reject();
}

// Where the bitmap of a WMF record starts, counted from the record's
// parameters, or -1 for records that carry none.
qsizetype WindowsBitmapOffset(std::uint16_t function, std::uint32_t words) {
    // The blits carry a bitmap unless the record has just its fixed
    // parameters (libwmf tells them apart the same way).
    const bool blitWithoutBitmap = words == static_cast<std::uint32_t>((function >> 8) + 3);
    switch (function) {
    case 0x0940: // META_DIBBITBLT
        return blitWithoutBitmap ? -1 : 16;
    case 0x0B41: // META_DIBSTRETCHBLT
        return blitWithoutBitmap ? -1 : 20;
    case 0x0F43: // META_STRETCHDIB
        return 22;
    case 0x0D33: // META_SETDIBTODEV
        return 18;
    case 0x0142: // META_DIBCREATEPATTERNBRUSH
        return 4;
    default:
        return -1;
    }
}

// Checks the standard header and walks the records up to META_EOF. Returns
// the metafile (without the placeable header) with the header's size and
// largest-record fields set to what the records really are: libwmf sizes
// its buffers from those fields and reads records into them.
QByteArray CheckWindowsRecords(const Bytes &bytes) {
    const qsizetype start = kPlaceableHeaderBytes;
    const std::uint16_t type = bytes.UInt16(start);
    const std::uint16_t headerWords = bytes.UInt16(start + 2);
    const std::uint16_t version = bytes.UInt16(start + 4);
    if ((type != 1 && type != 2) || headerWords != kWmfHeaderBytes / 2 ||
        (version != 0x0100 && version != 0x0300))
        Reject();

    qsizetype offset = start + kWmfHeaderBytes;
    std::uint32_t largestWords = 0;
    for (;;) {
        const std::uint32_t words = bytes.UInt32(offset);
        const std::uint16_t function = bytes.UInt16(offset + 4);
        if (words < kWmfRecordHeaderBytes / 2 ||
            words > static_cast<std::uint64_t>(bytes.size() - offset) / 2)
            Reject();
        largestWords = std::max(largestWords, words);
        const qsizetype parameters = offset + kWmfRecordHeaderBytes;
        const qsizetype parameterBytes = static_cast<qsizetype>(words) * 2 - kWmfRecordHeaderBytes;
        if (const qsizetype bitmap = WindowsBitmapOffset(function, words); bitmap >= 0)
            CheckBitmap(bytes, parameters + bitmap, parameterBytes - bitmap);
        offset += static_cast<qsizetype>(words) * 2;
        if (function == kMetaEof)
            break;
    }

    QByteArray metafile(bytes.at(start), offset - start);
    Put32(metafile, 6, static_cast<std::uint32_t>(metafile.size() / 2));
    Put32(metafile, 12, largestWords);
    return metafile;
}

// Mends the faults of libwmf's SVG output (0.2.12) that would show on
// icons:
// - the root declares no namespaces, not even the xlink prefix that its
//   images use, and librsvg's XML parser refuses such a document;
// - a shape drawn with the background mode TRANSPARENT gets half-opaque
//   fill, although in GDI that mode only concerns hatches, dashes and text;
// - a polyline gets no fill property, so SVG's default black fills it: a
//   default of "none" on the root is inherited by it and by nothing else,
//   since every filled shape names its fill;
// - a bitmap's <image> is placed by x and y and then moved again by a
//   transform that repeats them.
QByteArray MendWmfSvg(QByteArray svg) {
    svg.replace("fill-opacity:0.5;", "fill-opacity:1.0;");
    svg.replace(
        "<svg ",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "fill=\"none\" ");
    static const QRegularExpression imageTransform(
        QStringLiteral("(<image [^>]*?)\\stransform=\"[^\"]*\""));
    return QString::fromUtf8(svg).replace(imageTransform, QStringLiteral("\\1")).toUtf8();
}

struct WmfDeleter {
    void operator()(wmfAPI *api) const { wmf_api_destroy(api); }
};

} // namespace

bool IsPlaceableMetafile(const Bytes &bytes) {
    return bytes.size() >= kPlaceableHeaderBytes && bytes.UInt32(0) == kPlaceableKey;
}

QImage DecodePlaceable(const Bytes &bytes) {
    std::uint16_t checksum = 0;
    for (qsizetype offset = 0; offset < kPlaceableHeaderBytes - 2; offset += 2)
        checksum ^= bytes.UInt16(offset);
    if (checksum != bytes.UInt16(kPlaceableHeaderBytes - 2))
        Reject();
    const std::int64_t left = bytes.Int16(6);
    const std::int64_t top = bytes.Int16(8);
    const std::int64_t right = bytes.Int16(10);
    const std::int64_t bottom = bytes.Int16(12);
    const std::int64_t inch = bytes.UInt16(14);
    if (inch == 0)
        Reject();
    const int width = ToPixels(right - left, inch);
    const int height = ToPixels(bottom - top, inch);
    QByteArray metafile = CheckWindowsRecords(bytes);
    QImage image = BlankImage(width, height);

    // Errors and debug output off: libwmf would print them to stderr.
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI *created = nullptr;
    const wmf_error_t createError = wmf_api_create(&created, flags, &options);
    std::unique_ptr<wmfAPI, WmfDeleter> api(created);
    if (createError != wmf_E_None)
        Reject();

    // libwmf reads the placeable header again, so it gets the whole file
    // with the checked standard header behind it.
    QByteArray whole = QByteArray(bytes.at(0), kPlaceableHeaderBytes) + metafile;
    wmfD_Rect drawn{};
    if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char *>(whole.data()), whole.size()) !=
            wmf_E_None ||
        wmf_scan(api.get(), 0, &drawn) != wmf_E_None)
        Reject();

    wmf_svg_t *device = WMF_SVG_GetData(api.get());
    device->out = wmf_stream_create(api.get(), nullptr);
    if (device->out == nullptr)
        Reject();
    char description[] = "icon";
    device->Description = description;
    // libwmf puts the window origin at device (0, 0), in points. As when
    // Windows plays a placeable metafile into a picture, the window origin
    // is the picture's corner and the bounding box gives its extent.
    const double pointsPerUnit = kPointsPerInch / double(inch);
    device->bbox.TL = {0.0F, 0.0F};
    device->bbox.BR = {float((right - left) * pointsPerUnit),
                       float((bottom - top) * pointsPerUnit)};
    device->width = static_cast<unsigned>(width);
    device->height = static_cast<unsigned>(height);
    // Pictures inside the metafile go into the SVG, never into files.
    device->flags |= WMF_SVG_INLINE_IMAGES;
    device->image.context = nullptr;
    device->image.name = nullptr;
    wmf_error_t played = wmf_E_None;
    {
        const CNumbersInThisThread numbers;
        played = wmf_play(api.get(), 0, &drawn);
    }

    char *svgText = nullptr;
    unsigned long svgLength = 0;
    wmf_stream_destroy(api.get(), device->out, &svgText, &svgLength);
    device->out = nullptr;
    // The text belongs to the API's memory and goes with it; wmf_free() is
    // not called since libUEMF exports a function of the same name.
    QByteArray svg(svgText, static_cast<qsizetype>(svgLength));
    if (played != wmf_E_None || svg.isEmpty())
        Reject();

    RenderSvg(MendWmfSvg(svg), QSizeF(width, height), image, QRectF(0, 0, width, height));
    return image;
}

} // namespace metafile
