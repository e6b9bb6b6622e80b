#pragma once

#include <string>

#include <QByteArray>
#include <QImage>

// Decodes a metafile's bytes with the metafile module, loading it at the
// first call and keeping it until the process ends. Throws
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
