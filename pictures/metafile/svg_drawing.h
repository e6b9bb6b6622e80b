#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace metafile {

// Draws the SVG, whose user space spans `svgSize`, onto `target` (in image
// pixels) of `image`, which must be premultiplied ARGB32. Rejects an SVG that
// librsvg cannot read or draw, and text too large for any icon.
void RenderSvg(const QByteArray &svg, const QSizeF &svgSize, QImage &image, const QRectF &target);

} // namespace metafile
