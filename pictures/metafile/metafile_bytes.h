#pragma once

// The byte-level helpers that every metafile decoder here shares. Internal
// to the metafile library.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "metafile.h"

namespace metafile {

constexpr int kPixelsPerInch = 96;

// An icon is small. Beyond this a file is not treated as one, which also
// bounds what the converters allocate and what drawing costs.
constexpr int kMaxSide = 4096;

// Text larger than this (in pixels) is no icon's and is refused: the
// libraries that draw it misbehave far beyond it.
constexpr double kMaxFontPixels = 4.0 * kMaxSide;

[[noreturn]] inline void Reject()
{
    throw MetafileError();
}

[[noreturn]] inline void RejectTooComplex()
{
    throw MetafileError("Metafile is too complex to draw");
}

// The work one metafile may ask, so that every file under MaxMetafileBytes
// is drawn or refused in bounded time: the libraries' cost grows with the
// records, with the pixels they cover and with the bitmaps they decode, and
// a small file can ask much of each (one bitmap brush used by thousands of
// records). Work is counted, not timed, so that a file is drawn or refused
// the same way on every machine and under any load. The unit is a pixel
// filled; the other costs are what each took, measured against it, in the
// decoder's slowest paths (bench/metafile/bench_work, which prints what a
// unit takes where it runs). kMaxWork is a drawing a user waits for once,
// not one that hangs the window.
constexpr std::int64_t kMaxWork = 4'000'000'000;
constexpr std::int64_t kPixelWork = 1; // filled or stroked
// A bitmap's pixel that libwmf decodes and keeps (its objects live to the
// end): far more than its time, so that all it keeps stays under 250 MB.
constexpr std::int64_t kDecodedPixelWork = 64;
constexpr std::int64_t kPngPixelWork = 512;  // of a bitmap, through PNG from libemf2svg to librsvg
constexpr std::int64_t kReadPixelWork = 128; // of a bitmap, read one by one from libwmf
constexpr std::int64_t kRecordWork = 8'000;  // any record, played by libwmf
// libwmf looks through every allocation it keeps at each one it frees, and
// some records (a saved state, a clipping region, an object, a
// poly-polygon) leave some behind: each costs that much for each one kept
// before it (14 000 saved states took 0.9 s, 16 000 poly-polygons 2.9 s).
constexpr std::int64_t kKeptAllocationWork = 64;
constexpr std::int64_t kDrawWork = 40'000;     // anything Qt draws, however small
constexpr std::int64_t kTextWork = 400'000;    // a line of text laid out and drawn
constexpr std::int64_t kElementWork = 200'000; // a drawing record, an SVG element for librsvg
// The rasterizers' cost of a shape also grows with its edges: each edge on
// each row it crosses, and on each row each edge against the others there.
// Qt's costs more than librsvg's: a scribble of 1000 points whose edges
// cross 180 000 rows in all took Qt 1.4 s; one of 1000 points on a picture
// 256 pixels high librsvg 0.15 s, of 100 000 points 4 minutes.
constexpr std::int64_t kEdgeRowWork = 40;
constexpr std::int64_t kQtEdgePairRowWork = 32;
constexpr std::int64_t kSvgEdgePairRowWork = 6;

// What a shape of `edges` edges costs beyond its pixels, when together they
// cross `edgeRows` rows.
inline double ShapeWork(double edges, double edgeRows, std::int64_t pairWork)
{
    return edgeRows * (kEdgeRowWork + double(pairWork) * edges);
}

// The work the last metafile decoded in this thread spent, for the
// benchmark that shows how far icons stay inside kMaxWork.
inline std::int64_t &LastWorkSpent()
{
    thread_local std::int64_t spent = 0;
    return spent;
}

class WorkBudget {
public:
    WorkBudget() = default;
    ~WorkBudget() { LastWorkSpent() = work_; }
    WorkBudget(const WorkBudget &) = delete;
    WorkBudget &operator=(const WorkBudget &) = delete;

    // False once the work so far is more than kMaxWork.
    bool Spend(double work)
    {
        const double over = double(kMaxWork) + 1.0;
        work_ += static_cast<std::int64_t>(std::isnan(work) ? over : std::clamp(work, 0.0, over));
        return work_ <= kMaxWork;
    }
    void SpendOrReject(double work)
    {
        if (!Spend(work))
            RejectTooComplex();
    }
    std::int64_t spent() const { return work_; }

private:
    std::int64_t work_ = 0;
};

// The bytes of a file, read little-endian at checked offsets only.
class Bytes {
public:
    explicit Bytes(const QByteArray &bytes) : data_(bytes.constData()), size_(bytes.size()) {}

    qsizetype size() const { return size_; }
    const char *at(qsizetype offset) const { return data_ + offset; }

    std::uint16_t UInt16(qsizetype offset) const
    {
        Need(offset, 2);
        return static_cast<std::uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
    }
    std::int16_t Int16(qsizetype offset) const { return static_cast<std::int16_t>(UInt16(offset)); }
    std::uint32_t UInt32(qsizetype offset) const
    {
        Need(offset, 4);
        return Byte(offset) | Byte(offset + 1) << 8 | Byte(offset + 2) << 16 |
               static_cast<std::uint32_t>(Byte(offset + 3)) << 24;
    }
    std::int32_t Int32(qsizetype offset) const { return static_cast<std::int32_t>(UInt32(offset)); }

private:
    void Need(qsizetype offset, qsizetype count) const
    {
        if (offset < 0 || count > size_ || offset > size_ - count)
            Reject();
    }
    std::uint32_t Byte(qsizetype offset) const { return static_cast<unsigned char>(data_[offset]); }

    const char *data_;
    qsizetype size_;
};

inline void Put32(QByteArray &bytes, qsizetype at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Length in 1/unitsPerInch inch to whole pixels, rounded half away from zero.
inline int ToPixels(std::int64_t length, std::int64_t unitsPerInch)
{
    const std::int64_t scaled = length * kPixelsPerInch;
    const std::int64_t pixels = (scaled + unitsPerInch / 2) / unitsPerInch;
    if (length <= 0 || pixels < 1 || pixels > kMaxSide)
        Reject();
    return static_cast<int>(pixels);
}

// Text bytes of a font in the given LOGFONT character set, read as Windows
// reads them: each character set in its code page.
QString TextInCharset(const char *bytes, unsigned charset);

inline QImage BlankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        Reject();
    image.fill(Qt::transparent);
    return image;
}

} // namespace metafile
