#include "metafile.h"

#include "../picture_error.h"

// No metafile decoder yet: every such icon is refused the way a damaged one is.
QImage DecodeMetafile(const QByteArray &)
{
    throw PictureError("Metafile is not valid");
}
