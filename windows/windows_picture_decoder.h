#pragma once

// Icons decoded as the original program's platform decodes them: bitmaps and
// icon files by the Windows Imaging Component, enhanced metafiles and
// placeable Windows metafiles by GDI. The same texts as the Linux program's
// decoders for the same kind of failure (pictures/pictures.cpp); where the
// platforms' decoders differ on what is broken, the README names it.

#include "picture_files.h"

class WindowsPictureDecoder : public PictureDecoder {
public:
    WindowsPictureDecoder();
    ~WindowsPictureDecoder() override;
    WindowsPictureDecoder(const WindowsPictureDecoder &) = delete;
    WindowsPictureDecoder &operator=(const WindowsPictureDecoder &) = delete;

    std::string Problem(const std::string &path, PictureKind kind) override;
    std::string Png(const std::string &path, PictureKind kind, int maxSide) override;

private:
    bool comStarted = false;
};
