#include "picture_files.h"

PictureKind PictureKindOf(const std::string &fileName)
{
    const size_t slash = fileName.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::string lower = extension;
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (lower == "bmp")
        return PictureKind::Bitmap;
    if (lower == "ico")
        return PictureKind::Icon;
    if (lower == "emf" || lower == "wmf")
        return PictureKind::Metafile;
    throw PictureError("Unknown picture file extension (." + extension + ")");
}
