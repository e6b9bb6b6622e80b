#pragma once

#include <QImage>

namespace metafile {

class Bytes;

// Whether the bytes start with an enhanced metafile's header.
bool IsEnhancedMetafile(const Bytes &bytes);

// An enhanced metafile at its frame's size, drawn through libemf2svg after
// libUEMF has checked every record. Rejects what is not a sound metafile.
QImage DecodeEnhanced(const Bytes &bytes);

} // namespace metafile
