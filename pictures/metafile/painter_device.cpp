#include "painter_device.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringDecoder>
#include <QTransform>
#include <QtMath>

#include <libwmf/api.h>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>
#include <libwmf/macro.h>

#include "metafile_bytes.h"
#include "windows_text.h"

namespace metafile {
namespace {

// What one play draws on, reached from libwmf's callbacks through the
// API's device data. A callback that fails marks it and stops libwmf; none
// lets an exception cross libwmf's C frames. Device units are mapped to
// pixels and everything is drawn in pixels, so that pens and patterns need
// no scaling of their own.
struct Painting {
    QPainter painter;
    QTransform toPixels;
    QRectF picture;             // the image, in pixels
    double pixelsPerUnit = 1.0; // the mean of both axes, for pens
    WorkBudget *budget = nullptr;
    bool failed = false;
    bool tooComplex = false;
    // Each pattern brush's image, built once: reading a large pattern's
    // every pixel again for each fill made a small file take minutes.
    // Keyed by libwmf's bitmap data, forgotten when libwmf frees it.
    std::unordered_map<const void *, QBrush> patterns;
};

struct OverBudget {};

// Charges the work a drawing costs; past the budget the play stops and the
// picture is refused as too complex.
void Spend(Painting &painting, double work)
{
    if (!painting.budget->Spend(work)) {
        painting.tooComplex = true;
        throw OverBudget();
    }
}

// What filling or stroking `area` (in pixels) costs: the pixels of its
// bounds that lie on the picture.
double Cost(const Painting &painting, const QRectF &area)
{
    const QRectF covered = area.intersected(painting.picture);
    return covered.isValid()
               ? kPixelWork * std::ceil(covered.width() + 1) * std::ceil(covered.height() + 1)
               : 0.0;
}

// The same for a path (in pixels): its area, and its edges with the rows
// each crosses, on the picture or not (Qt's rasterizer goes through them
// all: 26 000 lines to 8000 pixels below a 24 pixel picture took 5 s).
// Each edge is charged against all the others: fewer (those that meet on a
// row) let a scribble of 1000 corners on a large picture take a second.
double Cost(const Painting &painting, const QPainterPath &path, double margin = 0)
{
    double edgeRows = 0;
    for (int i = 1; i < path.elementCount(); ++i)
        edgeRows += std::abs(path.elementAt(i).y - path.elementAt(i - 1).y) + 1 + 2 * margin;
    // Not a number is more than the budget.
    if (!(edgeRows < double(kMaxWork)))
        edgeRows = double(kMaxWork);
    return Cost(painting, path.boundingRect().adjusted(-margin, -margin, margin, margin)) +
           ShapeWork(path.elementCount(), edgeRows, kQtEdgePairRowWork);
}

template <typename Draw> void Guarded(wmfAPI *api, Draw &&draw)
{
    auto *painting = static_cast<Painting *>(api->device_data);
    if (painting == nullptr || painting->failed)
        return;
    try {
        draw(*painting);
    } catch (...) {
        painting->failed = true;
    }
    if (painting->failed)
        api->err = wmf_E_DeviceError;
}

QColor Colour(const wmfRGB &rgb)
{
    return QColor(rgb.r, rgb.g, rgb.b);
}

QPointF Point(const wmfD_Coord &coord)
{
    return QPointF(coord.x, coord.y);
}

QRectF Rect(const wmfD_Coord &topLeft, const wmfD_Coord &bottomRight)
{
    return QRectF(Point(topLeft), Point(bottomRight)).normalized();
}

// The part of a bitmap that a record draws, as an opaque image the right
// way up. libwmf counts rows from the bottom, as a DIB stores them.
QImage BitmapImage(wmfAPI *api, Painting &painting, wmfBMP bitmap, unsigned x, unsigned y,
                   unsigned width, unsigned height)
{
    Spend(painting, kReadPixelWork * double(width) * double(height));
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        throw MetafileError();
    for (unsigned row = 0; row < height; ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(static_cast<int>(height - 1 - row)));
        for (unsigned column = 0; column < width; ++column) {
            wmfRGB rgb{};
            wmf_ipa_bmp_color(api, &bitmap, &rgb, x + column, y + row);
            line[column] = qRgb(rgb.r, rgb.g, rgb.b);
        }
    }
    return image;
}

// GDI draws a pen thinner than a pixel one pixel wide.
QPen Pen(const Painting &painting, wmfPen *pen)
{
    if (WMF_PEN_STYLE(pen) == PS_NULL)
        return QPen(Qt::NoPen);
    QPen result(Colour(*WMF_PEN_COLOR(pen)));
    const double width = (WMF_PEN_WIDTH(pen) + WMF_PEN_HEIGHT(pen)) / 2;
    // A pen wider than twice the largest picture covers all of it.
    const double pixels = width * painting.pixelsPerUnit;
    result.setWidthF(pixels >= 1.0 ? std::min(pixels, 2.0 * kMaxSide) : 1.0);
    switch (WMF_PEN_STYLE(pen)) {
    case PS_DASH:
        result.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
    case PS_ALTERNATE:
        result.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        result.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        result.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
    switch (WMF_PEN_ENDCAP(pen)) {
    case PS_ENDCAP_SQUARE:
        result.setCapStyle(Qt::SquareCap);
        break;
    case PS_ENDCAP_FLAT:
        result.setCapStyle(Qt::FlatCap);
        break;
    default:
        result.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (WMF_PEN_JOIN(pen)) {
    case PS_JOIN_BEVEL:
        result.setJoinStyle(Qt::BevelJoin);
        break;
    case PS_JOIN_MITER:
        result.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        result.setJoinStyle(Qt::RoundJoin);
        break;
    }
    return result;
}

Qt::BrushStyle HatchStyle(unsigned hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL:
        return Qt::HorPattern;
    case HS_VERTICAL:
        return Qt::VerPattern;
    case HS_FDIAGONAL:
        return Qt::FDiagPattern;
    case HS_BDIAGONAL:
        return Qt::BDiagPattern;
    case HS_CROSS:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

// Fills the area (in device units) with the brush of the device context.
// Patterns keep their own pixels whatever the scale, as on a screen; a
// hatch lies over the background colour when the background mode is OPAQUE.
void Fill(wmfAPI *api, Painting &painting, wmfDC *dc, const QPainterPath &shape)
{
    const QPainterPath area = painting.toPixels.map(shape);
    Spend(painting, kDrawWork + Cost(painting, area));
    wmfBrush *brush = WMF_DC_BRUSH(dc);
    const QColor colour = Colour(*WMF_BRUSH_COLOR(brush));
    switch (WMF_BRUSH_STYLE(brush)) {
    case BS_NULL:
        return;
    case BS_HATCHED: {
        if (WMF_DC_OPAQUE(dc))
            painting.painter.fillPath(area, Colour(*WMF_DC_BACKGROUND(dc)));
        painting.painter.fillPath(area, QBrush(colour, HatchStyle(WMF_BRUSH_HATCH(brush))));
        return;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
        wmfBMP *bitmap = WMF_BRUSH_BITMAP(brush);
        if (bitmap->data != nullptr && bitmap->width > 0 && bitmap->height > 0) {
            auto pattern = painting.patterns.find(bitmap->data);
            if (pattern == painting.patterns.end())
                pattern =
                    painting.patterns
                        .emplace(bitmap->data, QBrush(BitmapImage(api, painting, *bitmap, 0, 0,
                                                                  bitmap->width, bitmap->height)))
                        .first;
            painting.painter.fillPath(area, pattern->second);
            return;
        }
        break;
    }
    default:
        break;
    }
    painting.painter.fillPath(area, colour);
}

void Stroke(Painting &painting, wmfDC *dc, const QPainterPath &outline)
{
    const QPen pen = Pen(painting, WMF_DC_PEN(dc));
    if (pen.style() == Qt::NoPen)
        return;
    const QPainterPath path = painting.toPixels.map(outline);
    Spend(painting, kDrawWork + Cost(painting, path, pen.widthF()));
    painting.painter.strokePath(path, pen);
}

void FillAndStroke(wmfAPI *api, Painting &painting, wmfDC *dc, QPainterPath shape)
{
    shape.setFillRule(WMF_DC_POLYFILL(dc) == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    Fill(api, painting, dc, shape);
    Stroke(painting, dc, shape);
}

QPolygonF Polygon(const wmfD_Coord *points, unsigned count)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(count));
    for (unsigned i = 0; i < count; ++i)
        polygon.append(Point(points[i]));
    return polygon;
}

// The angle, in Qt's degrees, at which the ray from the ellipse's centre
// through `point` (given from the centre) meets the ellipse, as GDI takes
// the ends of an arc.
double ArcAngle(const QRectF &ellipse, const wmfD_Coord &point)
{
    const double rx = ellipse.width() / 2;
    const double ry = ellipse.height() / 2;
    if (!(rx > 0) || !(ry > 0))
        return 0;
    return qRadiansToDegrees(std::atan2(-point.y / ry, point.x / rx));
}

enum class ArcShape { Open, Chord, Pie };

// GDI draws arcs counter-clockwise from the record's first radial point to
// its second; equal ends make the whole ellipse. libwmf hands the first as
// `end` and the second as `start`.
void DrawArc(wmfAPI *api, wmfDrawArc_t *arc, ArcShape shape)
{
    Guarded(api, [&](Painting &painting) {
        const QRectF ellipse = Rect(arc->TL, arc->BR);
        const double start = ArcAngle(ellipse, arc->end);
        double span = ArcAngle(ellipse, arc->start) - start;
        while (span <= 0)
            span += 360;
        QPainterPath path;
        if (shape == ArcShape::Pie)
            path.moveTo(ellipse.center());
        else
            path.arcMoveTo(ellipse, start);
        path.arcTo(ellipse, start, span);
        if (shape == ArcShape::Open) {
            Stroke(painting, arc->dc, path);
            return;
        }
        path.closeSubpath();
        FillAndStroke(api, painting, arc->dc, path);
    });
}

void DeviceNothing(wmfAPI *) {}

void DrawPixel(wmfAPI *api, wmfDrawPixel_t *pixel)
{
    Guarded(api, [&](Painting &painting) {
        const QRectF box = painting.toPixels.mapRect(
            QRectF(Point(pixel->pt), QSizeF(pixel->pixel_width, pixel->pixel_height)));
        Spend(painting, kDrawWork + Cost(painting, box));
        painting.painter.fillRect(box, Colour(pixel->color));
    });
}

void DrawPie(wmfAPI *api, wmfDrawArc_t *arc)
{
    DrawArc(api, arc, ArcShape::Pie);
}

void DrawChord(wmfAPI *api, wmfDrawArc_t *arc)
{
    DrawArc(api, arc, ArcShape::Chord);
}

void DrawOpenArc(wmfAPI *api, wmfDrawArc_t *arc)
{
    DrawArc(api, arc, ArcShape::Open);
}

void DrawEllipse(wmfAPI *api, wmfDrawArc_t *arc)
{
    Guarded(api, [&](Painting &painting) {
        QPainterPath path;
        path.addEllipse(Rect(arc->TL, arc->BR));
        FillAndStroke(api, painting, arc->dc, path);
    });
}

void DrawLine(wmfAPI *api, wmfDrawLine_t *line)
{
    Guarded(api, [&](Painting &painting) {
        QPainterPath path(Point(line->from));
        path.lineTo(Point(line->to));
        Stroke(painting, line->dc, path);
    });
}

void DrawPolyline(wmfAPI *api, wmfPolyLine_t *line)
{
    Guarded(api, [&](Painting &painting) {
        if (line->count < 2)
            return;
        QPainterPath path;
        path.addPolygon(Polygon(line->pt, line->count));
        Stroke(painting, line->dc, path);
    });
}

void DrawPolygon(wmfAPI *api, wmfPolyLine_t *polygon)
{
    Guarded(api, [&](Painting &painting) {
        if (polygon->count < 2)
            return;
        QPainterPath path;
        path.addPolygon(Polygon(polygon->pt, polygon->count));
        path.closeSubpath();
        FillAndStroke(api, painting, polygon->dc, path);
    });
}

void DrawPolyPolygon(wmfAPI *api, wmfPolyPoly_t *polygons)
{
    Guarded(api, [&](Painting &painting) {
        QPainterPath path;
        for (unsigned i = 0; i < polygons->npoly; ++i) {
            if (polygons->pt[i] == nullptr || polygons->count[i] < 2)
                continue;
            path.addPolygon(Polygon(polygons->pt[i], polygons->count[i]));
            path.closeSubpath();
        }
        FillAndStroke(api, painting, polygons->dc, path);
    });
}

void DrawRectangle(wmfAPI *api, wmfDrawRectangle_t *rectangle)
{
    Guarded(api, [&](Painting &painting) {
        QPainterPath path;
        const QRectF box = Rect(rectangle->TL, rectangle->BR);
        if (rectangle->width > 0 && rectangle->height > 0)
            path.addRoundedRect(box, rectangle->width / 2, rectangle->height / 2);
        else
            path.addRect(box);
        FillAndStroke(api, painting, rectangle->dc, path);
    });
}

// A pattern block transfer: only the operations that paint a fixed result
// draw on an icon; those that combine with what lies below have nothing to
// combine with on a transparent picture and are left out.
void DrawRasterOperation(wmfAPI *api, wmfROP_Draw_t *operation)
{
    Guarded(api, [&](Painting &painting) {
        QPainterPath path;
        path.addRect(Rect(operation->TL, operation->BR));
        switch (operation->ROP) {
        case PATCOPY:
            Fill(api, painting, operation->dc, path);
            break;
        case BLACKNESS:
        case WHITENESS: {
            const QPainterPath area = painting.toPixels.map(path);
            Spend(painting, kDrawWork + Cost(painting, area));
            painting.painter.fillPath(area,
                                      QColor(operation->ROP == BLACKNESS ? Qt::black : Qt::white));
            break;
        }
        default:
            break;
        }
    });
}

// Pixels stay pixels: a stretched bitmap repeats them, as GDI's default
// stretch mode for colour bitmaps does, so its colours stay exact.
void DrawBitmap(wmfAPI *api, wmfBMP_Draw_t *draw)
{
    Guarded(api, [&](Painting &painting) {
        if (draw->bmp.data == nullptr || draw->crop.w == 0 || draw->crop.h == 0)
            return;
        const QImage image = BitmapImage(api, painting, draw->bmp, draw->crop.x, draw->crop.y,
                                         draw->crop.w, draw->crop.h);
        const QRectF target = painting.toPixels.mapRect(
            QRectF(Point(draw->pt),
                   QSizeF(draw->crop.w * draw->pixel_width, draw->crop.h * draw->pixel_height)));
        Spend(painting, kDrawWork + Cost(painting, target));
        painting.painter.save();
        painting.painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painting.painter.drawImage(target, image);
        painting.painter.restore();
    });
}

// libwmf's own reader: the bitmap checks before it sees a byte were made
// for it.
void ReadBitmap(wmfAPI *api, wmfBMP_Read_t *read)
{
    wmf_ipa_bmp_read(api, read);
}

void FreeBitmap(wmfAPI *api, wmfBMP *bitmap)
{
    if (auto *painting = static_cast<Painting *>(api->device_data); painting != nullptr)
        painting->patterns.erase(bitmap->data);
    wmf_ipa_bmp_free(api, bitmap);
}

// Text at its base line's start, turned by the font's escapement. libwmf
// has already placed it for the text alignment.
void DrawText(wmfAPI *api, wmfDrawText_t *text)
{
    Guarded(api, [&](Painting &painting) {
        wmfFont *source = WMF_DC_FONT(text->dc);
        if (source == nullptr || text->str == nullptr)
            return;
        const double pixelSize = text->font_height * painting.toPixels.m22();
        if (!(pixelSize <= kMaxFontPixels)) {
            painting.failed = true;
            return;
        }
        // Each character costs at most its square of the font size.
        const double characters = double(std::strlen(text->str));
        Spend(painting, kTextWork + kPixelWork * std::min(painting.picture.width() *
                                                              painting.picture.height(),
                                                          characters * pixelSize * pixelSize));
        QPainter &painter = painting.painter;
        painter.save();
        const QRectF box = painting.toPixels.mapRect(Rect(text->TL, text->BR));
        if ((text->flags & ETO_OPAQUE) != 0 && !box.isEmpty())
            Spend(painting, Cost(painting, box));
        if ((text->flags & ETO_OPAQUE) != 0 && !box.isEmpty())
            painter.fillRect(box, Colour(*WMF_DC_BACKGROUND(text->dc)));
        if ((text->flags & ETO_CLIPPED) != 0)
            painter.setClipRect(box, Qt::IntersectClip);

        const unsigned charset = WMF_FONT_CHARSET(source);
        QFont font(WMF_FONT_NAME(source) ? TextInCharset(WMF_FONT_NAME(source), charset)
                                         : QString());
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
        if (WMF_FONT_WEIGHT(source) != 0)
            font.setWeight(QFont::Weight(std::clamp<int>(WMF_FONT_WEIGHT(source), 1, 1000)));
        font.setItalic(WMF_FONT_ITALIC(source) != 0);
        font.setUnderline(WMF_TEXT_UNDERLINE(source) != 0);
        font.setStrikeOut(WMF_TEXT_STRIKEOUT(source) != 0);

        painter.translate(painting.toPixels.map(Point(text->pt)));
        painter.rotate(-WMF_FONT_ESCAPEMENT(source) / 10.0);
        painter.setFont(font);
        painter.setPen(Colour(*WMF_DC_TEXTCOLOR(text->dc)));
        painter.drawText(QPointF(0, 0), TextInCharset(text->str, charset));
        painter.restore();
    });
}

void UserDataNothing(wmfAPI *, wmfUserData_t *) {}

void PaintRegion(wmfAPI *api, wmfPolyRectangle_t *region)
{
    Guarded(api, [&](Painting &painting) {
        QPainterPath path;
        for (unsigned i = 0; i < region->count; ++i)
            path.addRect(Rect(region->TL[i], region->BR[i]));
        Fill(api, painting, region->dc, path);
    });
}

// A frame of the given thickness inside each rectangle of the region.
void FrameRegion(wmfAPI *api, wmfPolyRectangle_t *region)
{
    Guarded(api, [&](Painting &painting) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (unsigned i = 0; i < region->count; ++i) {
            const QRectF outer = Rect(region->TL[i], region->BR[i]);
            path.addRect(outer);
            const QRectF inner =
                outer.adjusted(region->width, region->height, -region->width, -region->height);
            if (inner.isValid())
                path.addRect(inner);
        }
        Fill(api, painting, region->dc, path);
    });
}

// No rectangles: no clipping.
void ClipToRegion(wmfAPI *api, wmfPolyRectangle_t *region)
{
    Guarded(api, [&](Painting &painting) {
        if (region->count == 0) {
            painting.painter.setClipping(false);
            return;
        }
        QPainterPath path;
        for (unsigned i = 0; i < region->count; ++i)
            path.addRect(Rect(region->TL[i], region->BR[i]));
        const QPainterPath area = painting.toPixels.map(path);
        Spend(painting, kDrawWork + Cost(painting, area));
        painting.painter.setClipPath(area, Qt::ReplaceClip);
    });
}

// Flood fills read back what was drawn, which GDI does on the screen; on a
// transparent icon they have no edge to stop at, and are left out.
void FloodNothing(wmfAPI *, wmfFlood_t *) {}

} // namespace

// The code page Windows reads a LOGFONT's character set in. Character sets
// that no code page ICU knows serves (Johab) and those Windows leaves to
// the system's code page (DEFAULT_CHARSET) are read as Windows-1252, the
// code page of the systems most metafiles come from.
QString TextInCharset(const char *bytes, unsigned charset)
{
    constexpr unsigned kSymbol = 2;
    constexpr unsigned kRussian = 204;
    static constexpr struct {
        unsigned charset;
        const char *codePage;
    } codePages[] = {
        {77, "macintosh"},     // MAC_CHARSET
        {128, "windows-932"},  // SHIFTJIS_CHARSET
        {129, "windows-949"},  // HANGUL_CHARSET
        {134, "windows-936"},  // GB2312_CHARSET
        {136, "windows-950"},  // CHINESEBIG5_CHARSET
        {161, "windows-1253"}, // GREEK_CHARSET
        {162, "windows-1254"}, // TURKISH_CHARSET
        {163, "windows-1258"}, // VIETNAMESE_CHARSET
        {177, "windows-1255"}, // HEBREW_CHARSET
        {178, "windows-1256"}, // ARABIC_CHARSET
        {186, "windows-1257"}, // BALTIC_CHARSET
        {222, "windows-874"},  // THAI_CHARSET
        {238, "windows-1250"}, // EASTEUROPE_CHARSET
        {255, "IBM437"},       // OEM_CHARSET
    };
    const QByteArray text(bytes);
    // Symbol fonts map byte values to their own glyphs: the byte is the
    // character code.
    if (charset == kSymbol)
        return QString::fromLatin1(text);
    // One Windows-1251 decoder for the whole program: the data layer's.
    if (charset == kRussian)
        return QString::fromStdU16String(DecodeWindows1251(text.toStdString()));
    const char *codePage = "windows-1252";
    for (const auto &entry : codePages)
        if (entry.charset == charset)
            codePage = entry.codePage;
    QStringDecoder decoder(codePage);
    if (!decoder.isValid())
        return QString::fromLatin1(text);
    return decoder.decode(text);
}

void UsePainterDevice(wmfAPI *api)
{
    auto *functions = static_cast<wmfFunctionReference *>(api->function_reference);
    functions->device_open = DeviceNothing;
    functions->device_close = DeviceNothing;
    functions->device_begin = DeviceNothing;
    functions->device_end = DeviceNothing;
    functions->flood_interior = FloodNothing;
    functions->flood_exterior = FloodNothing;
    functions->draw_pixel = DrawPixel;
    functions->draw_pie = DrawPie;
    functions->draw_chord = DrawChord;
    functions->draw_arc = DrawOpenArc;
    functions->draw_ellipse = DrawEllipse;
    functions->draw_line = DrawLine;
    functions->poly_line = DrawPolyline;
    functions->draw_polygon = DrawPolygon;
    functions->draw_polypolygon = DrawPolyPolygon;
    functions->draw_rectangle = DrawRectangle;
    functions->rop_draw = DrawRasterOperation;
    functions->bmp_draw = DrawBitmap;
    functions->bmp_read = ReadBitmap;
    functions->bmp_free = FreeBitmap;
    functions->draw_text = DrawText;
    functions->udata_init = UserDataNothing;
    functions->udata_copy = UserDataNothing;
    functions->udata_set = UserDataNothing;
    functions->udata_free = UserDataNothing;
    functions->region_frame = FrameRegion;
    functions->region_paint = PaintRegion;
    functions->region_clip = ClipToRegion;
    api->device_data = nullptr;
}

bool PlayOnImage(wmfAPI *api, wmfD_Rect *bounds, QImage &image, QSizeF pixelsPerUnit,
                 WorkBudget &budget)
{
    Painting painting;
    painting.budget = &budget;
    painting.picture = QRectF(0, 0, image.width(), image.height());
    if (!painting.painter.begin(&image))
        return false;
    painting.toPixels = QTransform::fromScale(pixelsPerUnit.width(), pixelsPerUnit.height());
    painting.pixelsPerUnit = (pixelsPerUnit.width() + pixelsPerUnit.height()) / 2;
    painting.painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    api->device_data = &painting;
    const wmf_error_t played = wmf_play(api, 0, bounds);
    api->device_data = nullptr;
    painting.painter.end();
    if (painting.tooComplex)
        RejectTooComplex();
    return played == wmf_E_None && !painting.failed;
}

} // namespace metafile
