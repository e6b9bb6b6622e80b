#include "enhanced_metafile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>

#include <QByteArray>
#include <QRectF>
#include <QSizeF>

#include <emf2svg.h>
#include <uemf.h>
#include <uemf_safe.h>

#include "c_numbers.h"
#include "metafile_bytes.h"
#include "svg_drawing.h"

namespace metafile {
namespace {

constexpr int kHundredthMillimetresPerInch = 2540;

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

struct Rect32 {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

Rect32 ReadRect32(const Bytes &bytes, qsizetype offset)
{
    return {bytes.Int32(offset), bytes.Int32(offset + 4), bytes.Int32(offset + 8),
            bytes.Int32(offset + 12)};
}

// Record types that libUEMF can check. The others (escapes, OpenGL,
// colour profiles, unused numbers, ...) draw nothing in libemf2svg.
bool IsCheckable(std::uint32_t type)
{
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
bool DrawsGlyphIndices(const Bytes &bytes, qsizetype offset, std::uint32_t type)
{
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

// Records that put pixels on the picture (or on its clipping): libemf2svg
// writes an SVG element for each. What one costs in librsvg is at most the
// picture's area, and its true extent is unknown before libemf2svg has
// converted it: each is charged that area.
bool Draws(std::uint32_t type)
{
    static constexpr std::uint32_t drawing[] = {
        U_EMR_POLYBEZIER,
        U_EMR_POLYGON,
        U_EMR_POLYLINE,
        U_EMR_POLYBEZIERTO,
        U_EMR_POLYLINETO,
        U_EMR_POLYPOLYLINE,
        U_EMR_POLYPOLYGON,
        U_EMR_SETPIXELV,
        U_EMR_EXCLUDECLIPRECT,
        U_EMR_INTERSECTCLIPRECT,
        U_EMR_ANGLEARC,
        U_EMR_ELLIPSE,
        U_EMR_RECTANGLE,
        U_EMR_ROUNDRECT,
        U_EMR_ARC,
        U_EMR_CHORD,
        U_EMR_PIE,
        U_EMR_EXTFLOODFILL,
        U_EMR_LINETO,
        U_EMR_ARCTO,
        U_EMR_POLYDRAW,
        U_EMR_FILLPATH,
        U_EMR_STROKEANDFILLPATH,
        U_EMR_STROKEPATH,
        U_EMR_SELECTCLIPPATH,
        U_EMR_FILLRGN,
        U_EMR_FRAMERGN,
        U_EMR_INVERTRGN,
        U_EMR_PAINTRGN,
        U_EMR_EXTSELECTCLIPRGN,
        U_EMR_BITBLT,
        U_EMR_STRETCHBLT,
        U_EMR_MASKBLT,
        U_EMR_PLGBLT,
        U_EMR_SETDIBITSTODEVICE,
        U_EMR_STRETCHDIBITS,
        U_EMR_EXTTEXTOUTA,
        U_EMR_EXTTEXTOUTW,
        U_EMR_POLYBEZIER16,
        U_EMR_POLYGON16,
        U_EMR_POLYLINE16,
        U_EMR_POLYBEZIERTO16,
        U_EMR_POLYLINETO16,
        U_EMR_POLYPOLYLINE16,
        U_EMR_POLYPOLYGON16,
        U_EMR_POLYDRAW16,
        U_EMR_ALPHABLEND,
        U_EMR_TRANSPARENTBLT,
        U_EMR_GRADIENTFILL,
        U_EMR_SMALLTEXTOUT,
    };
    return std::find(std::begin(drawing), std::end(drawing), type) != std::end(drawing);
}

// Where a record keeps the offset and the size of a bitmap's info, for the
// records that carry one (a mask blit two).
struct BitmapField {
    std::uint32_t type;
    qsizetype info;
    qsizetype infoSize;
};
constexpr BitmapField kBitmapFields[] = {
    {U_EMR_BITBLT, offsetof(U_EMRBITBLT, offBmiSrc), offsetof(U_EMRBITBLT, cbBmiSrc)},
    {U_EMR_STRETCHBLT, offsetof(U_EMRSTRETCHBLT, offBmiSrc), offsetof(U_EMRSTRETCHBLT, cbBmiSrc)},
    {U_EMR_MASKBLT, offsetof(U_EMRMASKBLT, offBmiSrc), offsetof(U_EMRMASKBLT, cbBmiSrc)},
    {U_EMR_MASKBLT, offsetof(U_EMRMASKBLT, offBmiMask), offsetof(U_EMRMASKBLT, cbBmiMask)},
    {U_EMR_PLGBLT, offsetof(U_EMRPLGBLT, offBmiSrc), offsetof(U_EMRPLGBLT, cbBmiSrc)},
    {U_EMR_PLGBLT, offsetof(U_EMRPLGBLT, offBmiMask), offsetof(U_EMRPLGBLT, cbBmiMask)},
    {U_EMR_SETDIBITSTODEVICE, offsetof(U_EMRSETDIBITSTODEVICE, offBmiSrc),
     offsetof(U_EMRSETDIBITSTODEVICE, cbBmiSrc)},
    {U_EMR_STRETCHDIBITS, offsetof(U_EMRSTRETCHDIBITS, offBmiSrc),
     offsetof(U_EMRSTRETCHDIBITS, cbBmiSrc)},
    {U_EMR_ALPHABLEND, offsetof(U_EMRALPHABLEND, offBmiSrc), offsetof(U_EMRALPHABLEND, cbBmiSrc)},
    {U_EMR_TRANSPARENTBLT, offsetof(U_EMRTRANSPARENTBLT, offBmiSrc),
     offsetof(U_EMRTRANSPARENTBLT, cbBmiSrc)},
    {U_EMR_CREATEMONOBRUSH, offsetof(U_EMRCREATEMONOBRUSH, offBmi),
     offsetof(U_EMRCREATEMONOBRUSH, cbBmi)},
    {U_EMR_CREATEDIBPATTERNBRUSHPT, offsetof(U_EMRCREATEDIBPATTERNBRUSHPT, offBmi),
     offsetof(U_EMRCREATEDIBPATTERNBRUSHPT, cbBmi)},
    {U_EMR_EXTCREATEPEN, offsetof(U_EMREXTCREATEPEN, offBmi), offsetof(U_EMREXTCREATEPEN, cbBmi)},
};

// The pixels of the bitmaps a record carries: libemf2svg turns each into a
// PNG and librsvg decodes it again.
std::int64_t BitmapPixels(const Bytes &bytes, qsizetype offset, std::uint32_t type)
{
    std::int64_t pixels = 0;
    for (const BitmapField &field : kBitmapFields) {
        if (field.type != type || bytes.UInt32(offset + field.infoSize) == 0)
            continue;
        const qsizetype info = offset + bytes.UInt32(offset + field.info);
        const std::int64_t width = bytes.Int32(info + 4);
        const std::int64_t height = bytes.Int32(info + 8);
        pixels += std::abs(width) * std::abs(height);
    }
    return pixels;
}

// A pattern tile's pixel, drawn by librsvg for one fill.
constexpr double kTilePixelWork = 2;

// The points a record puts in a shape: of its polygons and lines, of a
// region's rectangles, or a few for a curve that librsvg flattens.
double ShapePoints(const Bytes &bytes, qsizetype offset, std::uint32_t type)
{
    constexpr double kCurvePoints = 16;
    switch (type) {
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYBEZIER16:
    case U_EMR_POLYBEZIERTO16:
        return kCurvePoints / 3 * bytes.UInt32(offset + 24);
    case U_EMR_POLYGON:
    case U_EMR_POLYLINE:
    case U_EMR_POLYLINETO:
    case U_EMR_POLYDRAW:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE16:
    case U_EMR_POLYLINETO16:
    case U_EMR_POLYDRAW16:
        return bytes.UInt32(offset + 24);
    case U_EMR_POLYPOLYLINE:
    case U_EMR_POLYPOLYGON:
    case U_EMR_POLYPOLYLINE16:
    case U_EMR_POLYPOLYGON16:
        return bytes.UInt32(offset + 28);
    case U_EMR_FILLRGN:
        return 4.0 * bytes.UInt32(offset + 32 + 8);
    case U_EMR_PAINTRGN:
    case U_EMR_INVERTRGN:
        return 4.0 * bytes.UInt32(offset + 28 + 8);
    case U_EMR_FRAMERGN:
        return 4.0 * bytes.UInt32(offset + 40 + 8);
    case U_EMR_EXTSELECTCLIPRGN:
        return bytes.UInt32(offset + 8) == 0 ? 0.0 : 4.0 * bytes.UInt32(offset + 16 + 8);
    case U_EMR_MOVETOEX:
    case U_EMR_LINETO:
        return 1;
    default:
        return kCurvePoints;
    }
}

// What drawing an enhanced metafile costs, charged record by record before
// libemf2svg sees any. librsvg draws a pattern brush's tile afresh for each
// fill that uses it (it keeps no tile between them), so a drawing record
// also costs the tile of the brush selected then, at the picture's scale:
// the brushes are followed through their creation, selection and deletion.
class EnhancedCost {
public:
    EnhancedCost(int width, int height, double tileScale)
        : picturePixels_(double(width) * double(height)), rows_(height), tileScale_(tileScale)
    {
    }

    void Charge(const Bytes &bytes, qsizetype offset, std::uint32_t type)
    {
        const double pixels = double(BitmapPixels(bytes, offset, type));
        double work = kRecordWork + kPngPixelWork * pixels;
        switch (type) {
        case U_EMR_CREATEBRUSHINDIRECT:
            brushes_[bytes.UInt32(offset + 8)] = 0;
            break;
        case U_EMR_CREATEMONOBRUSH:
        case U_EMR_CREATEDIBPATTERNBRUSHPT:
            brushes_[bytes.UInt32(offset + 8)] = pixels;
            break;
        case U_EMR_SELECTOBJECT: {
            const std::uint32_t object = bytes.UInt32(offset + 8);
            if (const auto brush = brushes_.find(object); brush != brushes_.end())
                tile_ = brush->second;
            else if (object & U_STOCK_OBJECT)
                tile_ = 0;
            break;
        }
        case U_EMR_DELETEOBJECT:
            brushes_.erase(bytes.UInt32(offset + 8));
            break;
        // A path's records add to one shape, which libemf2svg writes as one
        // SVG path when it is filled, stroked or clipped to.
        case U_EMR_BEGINPATH:
            inPath_ = true;
            pathPoints_ = 0;
            break;
        case U_EMR_ENDPATH:
            inPath_ = false;
            break;
        case U_EMR_ABORTPATH:
            inPath_ = false;
            pathPoints_ = 0;
            break;
        case U_EMR_FILLPATH:
        case U_EMR_STROKEANDFILLPATH:
        case U_EMR_STROKEPATH:
        case U_EMR_SELECTCLIPPATH:
            work += Shape(pathPoints_);
            pathPoints_ = 0;
            break;
        default:
            if (inPath_)
                pathPoints_ += ShapePoints(bytes, offset, type);
            else if (Draws(type))
                work += Shape(ShapePoints(bytes, offset, type));
            break;
        }
        if (type == U_EMR_EXTTEXTOUTA || type == U_EMR_EXTTEXTOUTW || type == U_EMR_SMALLTEXTOUT)
            work += kTextWork;
        if (Draws(type))
            work +=
                kElementWork + kPixelWork * (picturePixels_ + kTilePixelWork * tile_ * tileScale_);
        budget_.SpendOrReject(work);
    }

private:
    // Where its points will lie is known only once libemf2svg has mapped
    // them: each edge is charged every row of the picture.
    double Shape(double points) const
    {
        return ShapeWork(points, points * rows_, kSvgEdgePairRowWork);
    }

    double picturePixels_;
    double rows_;
    double tileScale_;
    bool inPath_ = false;
    double pathPoints_ = 0;
    double tile_ = 0;
    std::map<std::uint32_t, double> brushes_;
    WorkBudget budget_;
};

// Walks the records up to EMR_EOF and returns what libemf2svg gets to see.
// Every record must lie inside the file and pass libUEMF's check of its
// inner counts and offsets, which libemf2svg trusts blindly. Records of
// types that libUEMF cannot check are left out (libemf2svg ignores them,
// and libUEMF would complain about them on stderr), and so is text drawn by
// glyph index. The header loses its description: it is never drawn, and
// libemf2svg reads it unchecked. Every record is charged to `cost`.
QByteArray CheckEnhancedRecords(const Bytes &bytes, qsizetype end, EnhancedCost &cost)
{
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
            cost.Charge(bytes, offset, type);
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

} // namespace

bool IsEnhancedMetafile(const Bytes &bytes)
{
    return bytes.size() >= kEmfHeaderBytes && bytes.UInt32(0) == kEmrHeader &&
           bytes.UInt32(kEmfSignatureOffset) == kEmfSignature;
}

QImage DecodeEnhanced(const Bytes &bytes)
{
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
    const int width = ToPixels(frame.right - frame.left, kHundredthMillimetresPerInch);
    const int height = ToPixels(frame.bottom - frame.top, kHundredthMillimetresPerInch);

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
    const double scaleX = width / frameOnDevice.width();
    const double scaleY = height / frameOnDevice.height();
    const double tileScale = std::isfinite(scaleX * scaleY) ? std::max(1.0, scaleX * scaleY) : 1.0;
    EnhancedCost cost(width, height, tileScale);
    QByteArray records = CheckEnhancedRecords(bytes, static_cast<qsizetype>(fileSize), cost);

    QImage image = BlankImage(width, height);
    // Nothing was drawn: the picture is its transparent frame.
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return image;
    // libemf2svg works in int and divides by these extents.
    if (bounds.right - bounds.left > INT32_MAX / 2 || bounds.bottom - bounds.top > INT32_MAX / 2)
        Reject();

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
    int converted = 0;
    {
        const CNumbersInThisThread numbers;
        converted = emf2svg(records.data(), static_cast<size_t>(records.size()), &svgText,
                            &svgLength, &options);
    }
    const std::unique_ptr<char, decltype(&std::free)> owner(svgText, &std::free);
    if (converted == 0 || svgText == nullptr)
        Reject();

    const QRectF target((bounds.left - frameOnDevice.left()) * scaleX,
                        (bounds.top - frameOnDevice.top()) * scaleY, options.imgWidth * scaleX,
                        options.imgHeight * scaleY);
    RenderSvg(QByteArray(svgText, static_cast<qsizetype>(svgLength)),
              QSizeF(options.imgWidth, options.imgHeight), image, target);
    return image;
}

} // namespace metafile
