/*
 * Picks the decoder from the bytes' own header, trying enhanced before placeable, and rejects
 * anything else or anything over MaxMetafileBytes.
 */
#include "metafile.h"

#include "enhanced_metafile.h"
#include "metafile_bytes.h"
#include "placeable_metafile.h"

QImage DecodeMetafile(const QByteArray &bytes)
{
    using namespace metafile;
    // Checked before any read, so neither decoder ever sees an oversized file.
    if (bytes.size() > MaxMetafileBytes)
        Reject();
    const Bytes view(bytes);
    if (IsEnhancedMetafile(view))
        return DecodeEnhanced(view);
    if (IsPlaceableMetafile(view))
        return DecodePlaceable(view);
    Reject();
}
