#pragma once

#include <QImage>

class QByteArray;

// Decodes the bytes of an ".emf" or ".wmf" icon. The content, not the
// extension, tells an enhanced metafile from a placeable Windows metafile.
// The image has the metafile's natural size at 96 pixels per inch.
// Throws PictureError("Metafile is not valid") for anything else.
QImage DecodeMetafile(const QByteArray &bytes);
