#pragma once

#include <string>

#include <QByteArray>
#include <QImage>

#include "metafile/metafile_module.h"

// Decodes a metafile's bytes with the metafile module, loading it at the
// first call and keeping it until the process ends. The module refuses more
// than MaxMetafileBytes (metafile_module.h) as not valid: a caller reads no
// more than that, and need not read a larger file at all. Throws
// PictureError(<the decoder's text>), e.g. "Metafile is not valid", and,
// when the module cannot be loaded, PictureError("Cannot load the metafile
// decoder \"<module path>\". <reason>") for every metafile, nothing else
// being affected.
QImage DecodeWithMetafileModule(const QByteArray &bytes);

// The module's path: the one given here, else kettrow-metafile.so beside the
// running program (as in the build), else in the installed module folder
// relative to it. Programs outside the build's top folder, such as the
// tests, name the module the build made.
void SetMetafileModulePath(const std::string &path);
std::string MetafileModulePath();
