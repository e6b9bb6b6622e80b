// SVG is drawn with librsvg, not QtSvg: QtSvg 6.4 ignores clip-path, and
// libemf2svg expresses every EMF clipping region as one.
#include "svg_drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QRegularExpression>
#include <QString>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "metafile_bytes.h"

namespace metafile {
namespace {

constexpr double kMaxFontTimesSquaredScale = 40000.0;

// Text this large is no icon's, and librsvg (2.54) aborts the program on
// text beyond Pango's size range (a fuzzer finding). librsvg hands Pango the
// font size times the square of the drawing scale (0.75 f s^2 points, a
// quirk of its text layout), where FreeType gives up from about 48000 on.
// Sizes are checked in both spellings, font-size="12.0000" (libemf2svg's)
// and font-size:12.000000, with the largest scale of any matrix() transform
// in the document (at most one is written around a piece of text).
void CheckFontSizes(const QByteArray &svg, double pixelsPerUnit)
{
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

} // namespace

void RenderSvg(const QByteArray &svg, const QSizeF &svgSize, QImage &image, const QRectF &target)
{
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

} // namespace metafile
