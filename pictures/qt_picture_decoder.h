#pragma once

#include <memory>
#include <string>

#include "picture_files.h"

class ApplicationWithoutDisplay;

// The pictures library as the check and the language server decode icons:
// Qt's decoders and the metafile module, with no display. Text in Windows
// metafiles is drawn with Qt's fonts, which need an application object: where
// there is none, one is made on the offscreen platform at the first metafile
// and kept until the decoder goes.
class QtPictureDecoder : public PictureDecoder {
public:
    QtPictureDecoder();
    ~QtPictureDecoder() override;
    QtPictureDecoder(const QtPictureDecoder &) = delete;
    QtPictureDecoder &operator=(const QtPictureDecoder &) = delete;

    std::string Problem(const std::string &path, PictureKind kind) override;
    std::string Png(const std::string &path, PictureKind kind, int maxSide) override;

private:
    void NeedApplicationFor(PictureKind kind);

    std::unique_ptr<ApplicationWithoutDisplay> application;
};
