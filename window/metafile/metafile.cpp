#include "metafile.h"

#include "../picture_error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>

#include <QByteArray>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

#include <cairo.h>
#include <emf2svg.h>
#include <librsvg/rsvg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <uemf.h>
#include <uemf_safe.h>

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kHundredthMillimetresPerInch = 2540;

// An icon is small. Beyond these limits a file is not treated as one, which
// also bounds what the converters below allocate and what the SVG costs.
constexpr int kMaxSide = 4096;
constexpr double kMaxFontPixels = 4.0 * kMaxSide;
constexpr double kMaxFontTimesSquaredScale = 40000.0;

// Enhanced metafile layout (all little-endian).
constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr qsizetype kEmfHeaderBytes = 88;
constexpr qsizetype kEmfSignatureOffset = 40;
constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr qsizetype kEmfRecordHeaderBytes = 8;
constexpr qsizetype kEmfFileSizeOffset = 48;
constexpr qsizetype kEmfRecordCountOffset = 52;
constexpr qsizetype kEmfDescriptionLengthOffset = 60;
constexpr qsizetype kEmfDescriptionOffsetOffset = 64;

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

[[noreturn]] void Reject() {
    throw PictureError("Metafile is not valid");
}

// The bytes of a file, read little-endian at checked offsets only.
class Bytes {
public:
    explicit Bytes(const QByteArray &bytes) : data_(bytes.constData()), size_(bytes.size()) {}

    qsizetype size() const { return size_; }
    const char *at(qsizetype offset) const { return data_ + offset; }

    std::uint16_t UInt16(qsizetype offset) const {
        Need(offset, 2);
        return static_cast<std::uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
    }
    std::int16_t Int16(qsizetype offset) const { return static_cast<std::int16_t>(UInt16(offset)); }
    std::uint32_t UInt32(qsizetype offset) const {
        Need(offset, 4);
        return Byte(offset) | Byte(offset + 1) << 8 | Byte(offset + 2) << 16 |
               static_cast<std::uint32_t>(Byte(offset + 3)) << 24;
    }
    std::int32_t Int32(qsizetype offset) const { return static_cast<std::int32_t>(UInt32(offset)); }

private:
    void Need(qsizetype offset, qsizetype count) const {
        if (offset < 0 || count > size_ || offset > size_ - count)
            Reject();
    }
    std::uint32_t Byte(qsizetype offset) const { return static_cast<unsigned char>(data_[offset]); }

    const char *data_;
    qsizetype size_;
};

// Length in 1/unitsPerInch inch to whole pixels, rounded half away from zero.
int ToPixels(std::int64_t length, std::int64_t unitsPerInch) {
    const std::int64_t scaled = length * kPixelsPerInch;
    const std::int64_t pixels = (scaled + unitsPerInch / 2) / unitsPerInch;
    if (length <= 0 || pixels < 1 || pixels > kMaxSide)
        Reject();
    return static_cast<int>(pixels);
}

QImage BlankImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        Reject();
    image.fill(Qt::transparent);
    return image;
}

// Text this large is no icon's, and librsvg (2.54) aborts the program on
// text beyond Pango's size range (a fuzzer finding). librsvg hands Pango the
// font size times the square of the drawing scale (0.75 f s^2 points, a
// quirk of its text layout), where FreeType gives up from about 48000 on.
// Sizes are checked in both converters' spellings, font-size="12.0000" and
// font-size:12.000000, with the largest scale of any matrix() transform in
// the document (both converters write at most one around a piece of text).
void CheckFontSizes(const QByteArray &svg, double pixelsPerUnit) {
    const QString text = QString::fromUtf8(svg);
    const auto number = [](const QString &digits) {
        bool ok = false;
        const double value = digits.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            Reject();
        return std::abs(value);
    };
    static const QRegularExpression matrix(QStringLiteral(
        "matrix\\(\\s*([^\\s,]+)[\\s,]+([^\\s,]+)[\\s,]+([^\\s,]+)[\\s,]+([^\\s,)]+)"));
    double scale = 1.0;
    for (auto match = matrix.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        scale = std::max({scale, number(found.captured(1)) + number(found.captured(2)),
                          number(found.captured(3)) + number(found.captured(4))});
    }
    static const QRegularExpression fontSize(QStringLiteral("font-size[=:]\\s*\"?([^\"; >]*)"));
    for (auto match = fontSize.globalMatch(text); match.hasNext();) {
        const double size = number(match.next().captured(1));
        const double drawingScale = scale * pixelsPerUnit;
        if (size * drawingScale > kMaxFontPixels ||
            size * drawingScale * drawingScale > kMaxFontTimesSquaredScale)
            Reject();
    }
}

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Draws the SVG, whose user space spans `svgSize`, onto `target` (in image
// pixels). librsvg, not QtSvg: QtSvg 6.4 ignores clip-path, and libemf2svg
// expresses every EMF clipping region as one.
void RenderSvg(const QByteArray &svg, const QSizeF &svgSize, QImage &image, const QRectF &target) {
    if (!target.isValid() || !std::isfinite(target.left()) || !std::isfinite(target.top()) ||
        !std::isfinite(target.width()) || !std::isfinite(target.height()) || !svgSize.isValid())
        Reject();
    CheckFontSizes(svg,
                   std::max(target.width() / svgSize.width(), target.height() / svgSize.height()));
    GError *error = nullptr;
    const std::unique_ptr<RsvgHandle, GObjectUnref> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8 *>(svg.constData()), svg.size(), &error));
    if (!handle) {
        g_clear_error(&error);
        Reject();
    }
    // QImage's premultiplied ARGB32 is cairo's ARGB32, word for word.
    cairo_surface_t *surface =
        cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                            image.height(), static_cast<int>(image.bytesPerLine()));
    cairo_t *cairo = cairo_create(surface);
    cairo_translate(cairo, target.left(), target.top());
    cairo_scale(cairo, target.width() / svgSize.width(), target.height() / svgSize.height());
    const RsvgRectangle viewport{0, 0, svgSize.width(), svgSize.height()};
    const bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS &&
                       rsvg_handle_render_document(handle.get(), cairo, &viewport, &error);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_clear_error(&error);
    if (!drawn)
        Reject();
}

bool IsEnhancedMetafile(const Bytes &bytes) {
    return bytes.size() >= kEmfHeaderBytes && bytes.UInt32(0) == kEmrHeader &&
           bytes.UInt32(kEmfSignatureOffset) == kEmfSignature;
}

bool IsPlaceableMetafile(const Bytes &bytes) {
    return bytes.size() >= kPlaceableHeaderBytes && bytes.UInt32(0) == kPlaceableKey;
}

// ---- Enhanced metafiles ----

struct Rect32 {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

Rect32 ReadRect32(const Bytes &bytes, qsizetype offset) {
    return {bytes.Int32(offset), bytes.Int32(offset + 4), bytes.Int32(offset + 8),
            bytes.Int32(offset + 12)};
}

void Put32(QByteArray &bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Record types that libUEMF can check. The others (escapes, OpenGL,
// colour profiles, unused numbers, ...) draw nothing in libemf2svg.
bool IsCheckable(std::uint32_t type) {
    static constexpr std::uint32_t unchecked[] = {
        U_EMR_UNDEF69,
        U_EMR_POLYTEXTOUTA,
        U_EMR_POLYTEXTOUTW,
        U_EMR_GLSRECORD,
        U_EMR_GLSBOUNDEDRECORD,
        U_EMR_DRAWESCAPE,
        U_EMR_EXTESCAPE,
        U_EMR_UNDEF107,
        U_EMR_FORCEUFIMAPPING,
        U_EMR_NAMEDESCAPE,
        U_EMR_COLORCORRECTPALETTE,
        U_EMR_SETICMPROFILEA,
        U_EMR_SETICMPROFILEW,
        U_EMR_UNDEF117,
        U_EMR_SETLINKEDUFIS,
        U_EMR_SETTEXTJUSTIFICATION,
        U_EMR_COLORMATCHTOTARGETW,
    };
    return type >= U_EMR_MIN && type <= U_EMR_MAX &&
           std::find(std::begin(unchecked), std::end(unchecked), type) == std::end(unchecked);
}

// Text drawn by glyph index: libemf2svg looks the font up through
// fontconfig and then calls FcFini(), pulling fontconfig from under Qt (an
// assertion aborts the program), and it indexes its glyph table before
// checking the index. Such text is left out.
bool DrawsGlyphIndices(const Bytes &bytes, qsizetype offset, std::uint32_t type) {
    constexpr std::uint32_t kGlyphIndex = 0x10; // ETO_GLYPH_INDEX
    switch (type) {
    case U_EMR_EXTTEXTOUTA:
    case U_EMR_EXTTEXTOUTW:
        return (bytes.UInt32(offset + 52) & kGlyphIndex) != 0; // emrtext.fOptions
    case U_EMR_SMALLTEXTOUT:
        return (bytes.UInt32(offset + 20) & kGlyphIndex) != 0; // fuOptions
    default:
        return false;
    }
}

// Walks the records up to EMR_EOF and returns what libemf2svg gets to see.
// Every record must lie inside the file and pass libUEMF's check of its
// inner counts and offsets, which libemf2svg trusts blindly. Records of
// types that libUEMF cannot check are left out (libemf2svg ignores them,
// and libUEMF would complain about them on stderr), and so is text drawn by
// glyph index. The header loses its description: it is never drawn, and
// libemf2svg reads it unchecked.
QByteArray CheckEnhancedRecords(const Bytes &bytes, qsizetype end) {
    QByteArray kept;
    std::uint32_t records = 0;
    qsizetype offset = 0;
    while (end - offset >= kEmfRecordHeaderBytes) {
        const std::uint32_t type = bytes.UInt32(offset);
        const std::uint32_t size = bytes.UInt32(offset + 4);
        if (size < kEmfRecordHeaderBytes || size % 4 != 0 ||
            size > static_cast<std::uint64_t>(end - offset))
            Reject();
        if (offset == 0 ? type != kEmrHeader : type == kEmrHeader)
            Reject();
        if (IsCheckable(type)) {
            if (!U_emf_record_safe(bytes.at(offset)))
                Reject();
            if (!DrawsGlyphIndices(bytes, offset, type)) {
                kept.append(bytes.at(offset), size);
                ++records;
            }
        }
        offset += size;
        if (type == kEmrEof) {
            Put32(kept, kEmfFileSizeOffset, static_cast<std::uint32_t>(kept.size()));
            Put32(kept, kEmfRecordCountOffset, records);
            Put32(kept, kEmfDescriptionLengthOffset, 0);
            Put32(kept, kEmfDescriptionOffsetOffset, 0);
            return kept;
        }
    }
    Reject();
}

QImage DecodeEnhanced(const Bytes &bytes) {
    const std::uint32_t headerSize = bytes.UInt32(4);
    const Rect32 bounds = ReadRect32(bytes, 8);
    const Rect32 frame = ReadRect32(bytes, 24);
    const std::uint32_t fileSize = bytes.UInt32(kEmfFileSizeOffset);
    const std::int64_t deviceWidth = bytes.Int32(72);
    const std::int64_t deviceHeight = bytes.Int32(76);
    const std::int64_t millimetresWide = bytes.Int32(80);
    const std::int64_t millimetresHigh = bytes.Int32(84);
    if (headerSize < kEmfHeaderBytes || fileSize < headerSize ||
        fileSize > static_cast<std::uint64_t>(bytes.size()))
        Reject();
    QByteArray records = CheckEnhancedRecords(bytes, static_cast<qsizetype>(fileSize));

    const int width = ToPixels(frame.right - frame.left, kHundredthMillimetresPerInch);
    const int height = ToPixels(frame.bottom - frame.top, kHundredthMillimetresPerInch);
    QImage image = BlankImage(width, height);
    // Nothing was drawn: the picture is its transparent frame.
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return image;
    // libemf2svg works in int and divides by these extents.
    if (bounds.right - bounds.left > INT32_MAX / 2 || bounds.bottom - bounds.top > INT32_MAX / 2)
        Reject();

    // The SVG's user units are the reference device's pixels counted from
    // the corner of the bounds; the frame (0.01 mm on that device) is what
    // fills the picture.
    QRectF frameOnDevice(bounds.left, bounds.top, bounds.right - bounds.left,
                         bounds.bottom - bounds.top);
    if (deviceWidth > 0 && deviceHeight > 0 && millimetresWide > 0 && millimetresHigh > 0) {
        const double pixelsPerUnitX = double(deviceWidth) / (double(millimetresWide) * 100.0);
        const double pixelsPerUnitY = double(deviceHeight) / (double(millimetresHigh) * 100.0);
        frameOnDevice = QRectF(frame.left * pixelsPerUnitX, frame.top * pixelsPerUnitY,
                               (frame.right - frame.left) * pixelsPerUnitX,
                               (frame.bottom - frame.top) * pixelsPerUnitY);
    }

    char nameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.verbose = false;
    options.emfplus = false; // EMF+ copies carry a plain EMF drawing as well
    options.svgDelimiter = true;
    options.imgWidth = double(bounds.right - bounds.left);
    options.imgHeight = double(bounds.bottom - bounds.top);
    char *svgText = nullptr;
    size_t svgLength = 0;
    const int converted = emf2svg(records.data(), static_cast<size_t>(records.size()), &svgText,
                                  &svgLength, &options);
    const std::unique_ptr<char, decltype(&std::free)> owner(svgText, &std::free);
    if (converted == 0 || svgText == nullptr)
        Reject();

    const double scaleX = width / frameOnDevice.width();
    const double scaleY = height / frameOnDevice.height();
    const QRectF target((bounds.left - frameOnDevice.left()) * scaleX,
                        (bounds.top - frameOnDevice.top()) * scaleY, options.imgWidth * scaleX,
                        options.imgHeight * scaleY);
    RenderSvg(QByteArray(svgText, static_cast<qsizetype>(svgLength)),
              QSizeF(options.imgWidth, options.imgHeight), image, target);
    return image;
}

// ---- Placeable Windows metafiles ----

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
    const wmf_error_t played = wmf_play(api.get(), 0, &drawn);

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

} // namespace

QImage DecodeMetafile(const QByteArray &bytes) {
    if (bytes.size() > MaxMetafileBytes)
        Reject();
    const Bytes view(bytes);
    if (IsEnhancedMetafile(view))
        return DecodeEnhanced(view);
    if (IsPlaceableMetafile(view))
        return DecodePlaceable(view);
    Reject();
}
