#pragma once

#include <stdexcept>

#include <QImage>

#include "metafile_module.h"

class QByteArray;

// A file that is no metafile this decoder can draw. Its what() is the text
// the user is shown: "Metafile is not valid", or "Metafile is too complex
// to draw" for one that asks more work than any icon (see metafile_bytes.h).
class MetafileError : public std::runtime_error {
public:
    MetafileError() : std::runtime_error(MetafileNotValid) {}
    explicit MetafileError(const char *message) : std::runtime_error(message) {}
};

// Decodes the bytes of an ".emf" or ".wmf" icon. The content, not the
// extension, tells an enhanced metafile from a placeable Windows metafile.
// The image has the metafile's natural size at 96 pixels per inch.
// Throws MetafileError for anything else, for more than MaxMetafileBytes,
// far beyond any icon (callers need read no more), and for a file that asks
// more work to draw than any icon does.
QImage DecodeMetafile(const QByteArray &bytes);
