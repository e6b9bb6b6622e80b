#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QPixmap>

#include "picture_files.h"

class QIODevice;
struct FileState;

// Decodes a whole picture file of the given kind. Qt's decoders do bitmaps and
// icons; a header that claims more than AllocationLimitMegabytes of pixels is
// refused before anything is allocated. Throws PictureError("Bitmap image is
// not valid"), ("Icon image is not valid") or ("Metafile is not valid").
// Metafiles are decoded by the metafile module, loaded at the first one;
// when it cannot be loaded, each metafile throws the error that says so
// (see metafile_loader.h).
// A metafile is read whole before decoding, so one larger than the metafile
// decoder takes is refused unread.
//
// An icon file may hold several images; the one Windows shows in an icon of
// 32 x 32 pixels is decoded and returned at its own size, unscaled. Chosen by
// the file's directory: the image nearest in size, the distance being
// |width - 32| + |height - 32| (a width or height of 0 meaning 256); between
// equally near sizes the larger, since shrinking loses less than enlarging;
// among images of one size the one with most colours (its bit count, or,
// where that is 0, the bits its colour count needs, 8 when that is 0 too);
// then the first in the file. PNG-compressed images are chosen the same way.
// A directory with no image, cut off, or naming bytes outside the file
// throws PictureError("Icon image is not valid").
QImage DecodePicture(QIODevice &file, PictureKind kind);
constexpr int AllocationLimitMegabytes = 64;

// Opens and decodes the file at `path`, a path on this system such as
// FindModFile gives; an empty image when it is no regular file once opened.
// Throws PictureError as DecodePicture does, and PictureError("Cannot open
// file \"<absolute path>\". <reason>") when it cannot be opened. Needs no
// application object, so a check can run without a display.
QImage ReadPictureFile(const std::string &path, PictureKind kind);

// The icons of a mod. Each distinct file is opened and decoded once and its
// picture shared by every control that shows it; a file that failed fails the
// same way again.
class Pictures {
public:
    // The picture of the regular file that the mod path names (resolved as
    // FindModFile does), or an empty picture when there is none, without error.
    // Throws PictureError as PictureKindOf and DecodePicture do, and
    // PictureError("Cannot open file \"<absolute path>\". <reason>") when the
    // file exists but cannot be opened, the path in UTF-8 (see ReadablePath).
    QPixmap load(const std::string &modPath);

    // What showing the file at `path` (on this system, as FindModFile gives
    // it) as a picture of `kind` meets: "" when it loads, else the error's
    // text. The file is decoded once, for this and for load alike.
    std::string problem(const std::string &path, PictureKind kind);

    // Takes over from `earlier` the picture (or error) of every file whose
    // state is the same in `before` and in `now` (each as CurrentModInputs
    // gives the icons' states): a reload decodes only the files that
    // changed.
    void reuseUnchanged(const Pictures &earlier, const std::vector<FileState> &before,
                        const std::vector<FileState> &now);

private:
    struct Outcome {
        QPixmap picture;
        std::string error; // empty when the picture loaded
    };
    QPixmap loadFile(const std::string &path, PictureKind kind);

    std::unordered_map<std::string, std::string> filesByModPath; // "" when none
    std::unordered_map<std::string, Outcome> outcomesByFile;
};
