#pragma once

#include <QImage>

namespace metafile {

class Bytes;

// Whether the bytes start with a placeable metafile's key.
bool IsPlaceableMetafile(const Bytes &bytes);

// A placeable Windows metafile at its bounding box's size, drawn through
// libwmf after its header, records and bitmaps have been checked. Rejects
// what is not a sound metafile.
QImage DecodePlaceable(const Bytes &bytes);

} // namespace metafile
