#pragma once

// A device layer for libwmf that draws straight into a QImage through
// QPainter, with the metafile's own colours. (libwmf's SVG device names
// every colour by its nearest SVG keyword: RGB (200, 100, 0) came out as
// "chocolate".) Internal to the metafile library.

#include <QImage>
#include <QSizeF>

#include <libwmf/types.h>

#include "metafile_bytes.h"

namespace metafile {

// Fills libwmf's function table with this device's functions: the
// wmfAPI_Options::function to give wmf_api_create().
void UsePainterDevice(wmfAPI *api);

// Plays the metafile that `api` has opened and scanned onto `image`, which
// must be premultiplied ARGB32. libwmf's device coordinates are scaled by
// `pixelsPerUnit`, with device (0, 0) at the image's corner. Returns false
// when libwmf fails, when drawing fails, or for text far larger than any
// icon's (kMaxFontPixels); nothing here throws through libwmf. The pixels
// drawn are charged to `budget`: past it the play stops and this throws
// the too-complex MetafileError, once libwmf has returned.
bool PlayOnImage(wmfAPI *api, wmfD_Rect *bounds, QImage &image, QSizeF pixelsPerUnit,
                 WorkBudget &budget);

} // namespace metafile
