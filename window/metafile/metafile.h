#pragma once

#include <QImage>
#include <QtGlobal>

class QByteArray;

// Decodes the bytes of an ".emf" or ".wmf" icon. The content, not the
// extension, tells an enhanced metafile from a placeable Windows metafile.
// The image has the metafile's natural size at 96 pixels per inch.
// Throws PictureError("Metafile is not valid") for anything else, and for
// more than MaxMetafileBytes, far beyond any icon: callers need read no more.
QImage DecodeMetafile(const QByteArray &bytes);
constexpr qsizetype MaxMetafileBytes = 4 * 1024 * 1024;
