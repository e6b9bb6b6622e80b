#include "placeable_metafile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QByteArray>
#include <QSizeF>

#include <libwmf/api.h>

#include "metafile_bytes.h"
#include "painter_device.h"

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
// pixels lie inside those bytes. Returns its number of pixels, which libwmf
// decodes (a compressed bitmap may claim millions in a few bytes).
std::int64_t CheckBitmap(const Bytes &bytes, qsizetype offset, std::int64_t available)
{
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
    return width * height;
}

// Where the bitmap of a WMF record starts, counted from the record's
// parameters, or -1 for records that carry none.
qsizetype WindowsBitmapOffset(std::uint16_t function, std::uint32_t words)
{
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

// How many allocations libwmf keeps after a record: a saved state, a
// clipping region, an object, a region drawn; a poly-polygon (its points)
// weighs as two, as measured.
int AllocationsKept(std::uint16_t function)
{
    switch (function) {
    case 0x001E: // META_SAVEDC
    case 0x0415: // META_EXCLUDECLIPRECT
    case 0x0416: // META_INTERSECTCLIPRECT
    case 0x012C: // META_SELECTCLIPREGION
    case 0x0220: // META_OFFSETCLIPRGN
    case 0x0228: // META_FILLREGION
    case 0x0429: // META_FRAMEREGION
    case 0x012B: // META_PAINTREGION
    case 0x012A: // META_INVERTREGION
    case 0x00F7: // META_CREATEPALETTE
    case 0x01F9: // META_CREATEPATTERNBRUSH
    case 0x0142: // META_DIBCREATEPATTERNBRUSH
    case 0x02FA: // META_CREATEPENINDIRECT
    case 0x02FB: // META_CREATEFONTINDIRECT
    case 0x02FC: // META_CREATEBRUSHINDIRECT
    case 0x06FF: // META_CREATEREGION
        return 1;
    case 0x0538: // META_POLYPOLYGON
        return 2;
    default:
        return 0;
    }
}

// Checks the standard header and walks the records up to META_EOF. Returns
// the metafile (without the placeable header) with the header's size and
// largest-record fields set to what the records really are: libwmf sizes
// its buffers from those fields and reads records into them. Each record
// and the pixels of each bitmap are charged to `budget`, before libwmf
// sees any.
QByteArray CheckWindowsRecords(const Bytes &bytes, WorkBudget &budget)
{
    const qsizetype start = kPlaceableHeaderBytes;
    const std::uint16_t type = bytes.UInt16(start);
    const std::uint16_t headerWords = bytes.UInt16(start + 2);
    const std::uint16_t version = bytes.UInt16(start + 4);
    if ((type != 1 && type != 2) || headerWords != kWmfHeaderBytes / 2 ||
        (version != 0x0100 && version != 0x0300))
        Reject();

    qsizetype offset = start + kWmfHeaderBytes;
    std::uint32_t largestWords = 0;
    std::int64_t allocationsKept = 0;
    for (;;) {
        const std::uint32_t words = bytes.UInt32(offset);
        const std::uint16_t function = bytes.UInt16(offset + 4);
        if (words < kWmfRecordHeaderBytes / 2 ||
            words > static_cast<std::uint64_t>(bytes.size() - offset) / 2)
            Reject();
        largestWords = std::max(largestWords, words);
        const qsizetype parameters = offset + kWmfRecordHeaderBytes;
        const qsizetype parameterBytes = static_cast<qsizetype>(words) * 2 - kWmfRecordHeaderBytes;
        std::int64_t pixels = 0;
        if (const qsizetype bitmap = WindowsBitmapOffset(function, words); bitmap >= 0)
            pixels = CheckBitmap(bytes, parameters + bitmap, parameterBytes - bitmap);
        const int kept = AllocationsKept(function);
        const double alreadyKept = double(allocationsKept);
        allocationsKept += kept;
        budget.SpendOrReject(kRecordWork + kKeptAllocationWork * alreadyKept * kept +
                             kDecodedPixelWork * double(pixels));
        offset += static_cast<qsizetype>(words) * 2;
        if (function == kMetaEof)
            break;
    }

    QByteArray metafile(bytes.at(start), offset - start);
    Put32(metafile, 6, static_cast<std::uint32_t>(metafile.size() / 2));
    Put32(metafile, 12, largestWords);
    return metafile;
}

struct WmfDeleter {
    void operator()(wmfAPI *api) const { wmf_api_destroy(api); }
};

} // namespace

bool IsPlaceableMetafile(const Bytes &bytes)
{
    return bytes.size() >= kPlaceableHeaderBytes && bytes.UInt32(0) == kPlaceableKey;
}

QImage DecodePlaceable(const Bytes &bytes)
{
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
    WorkBudget budget;
    QByteArray metafile = CheckWindowsRecords(bytes, budget);
    QImage image = BlankImage(width, height);

    // Errors and debug output off: libwmf would print them to stderr.
    wmfAPI_Options options{};
    options.function = UsePainterDevice;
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

    // libwmf puts the window origin at device (0, 0), in points. As when
    // Windows plays a placeable metafile into a picture, the window origin
    // is the picture's corner and the bounding box gives its extent.
    const double pointsPerUnit = kPointsPerInch / double(inch);
    const QSizeF pixelsPerPoint(width / (double(right - left) * pointsPerUnit),
                                height / (double(bottom - top) * pointsPerUnit));
    if (!PlayOnImage(api.get(), &drawn, image, pixelsPerPoint, budget))
        Reject();
    return image;
}

} // namespace metafile
