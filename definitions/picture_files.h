#pragma once

// Icon files as the views name them: which kind of picture a path is, told
// by its extension, the error a picture that cannot be shown raises, and
// what decodes the pictures. Decoding is the platform's (Qt's decoders on
// Linux); the check and the language server reach it only through
// PictureDecoder, so that they build where there is no Qt.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A picture that could not be shown: its what() is the text the user sees,
// for example "Bitmap image is not valid".
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kinds of picture an icon can be, told by the file name's extension.
enum class PictureKind { Bitmap, Icon, Metafile };

// The kind that the extension of the path's file name (the text after its
// last ".", letter case ignored; "\" and "/" both separate folders) names.
// Throws PictureError("Unknown picture file extension (.<extension>)") for
// any other extension, the empty one included.
PictureKind PictureKindOf(const std::string &fileName);

// The number of the image that Windows shows of an icon file for 32 x 32
// pixels: the nearest in size, then the largest, then the deepest; -1 when
// its directory is broken (no image, entries cut off, or an image whose bytes
// lie outside the file). `start` holds the file's first bytes, at least its
// directory (six bytes, then sixteen an image) where the file has it.
int ChooseIconImage(std::string_view start, int64_t fileSize);

// Decodes icon files.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;

    // Opens and decodes the file at `path`, a path on this system such as
    // FindModFile gives, as a picture of `kind`. Returns "" when it decodes
    // (or is no regular file once opened), else the text of the
    // PictureError that showing it would raise.
    virtual std::string Problem(const std::string &path, PictureKind kind) = 0;

    // The picture of the file as PNG bytes, scaled down to fit `maxSide`
    // pixels each way when larger; "" when it does not decode.
    virtual std::string Png(const std::string &path, PictureKind kind, int maxSide) = 0;
};
