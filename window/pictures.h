#pragma once

#include <string>
#include <unordered_map>

#include <QImage>
#include <QPixmap>

class QIODevice;

// The kinds of picture an icon can be, told by the file name's extension.
enum class PictureKind { Bitmap, Icon, Metafile };

// The kind that the extension of the path's file name (the text after its
// last ".", letter case ignored; "\" and "/" both separate folders) names. Throws PictureError("Unknown picture file
// extension (.<extension>)") for any other extension, the empty one included.
PictureKind PictureKindOf(const std::string &fileName);

// Decodes a whole picture file of the given kind. Qt's decoders do bitmaps and
// icons; a header that claims more than AllocationLimitMegabytes of pixels is
// refused before anything is allocated. Throws PictureError("Bitmap image is
// not valid"), ("Icon image is not valid") or ("Metafile is not valid").
// A metafile is read whole before decoding, so one larger than the metafile
// decoder takes is refused unread.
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
    // file exists but cannot be opened.
    QPixmap load(const std::string &modPath);

private:
    struct Outcome {
        QPixmap picture;
        std::string error;  // empty when the picture loaded
    };
    QPixmap loadFile(const std::string &path, PictureKind kind);

    std::unordered_map<std::string, std::string> filesByModPath;  // "" when none
    std::unordered_map<std::string, Outcome> outcomesByFile;
};
