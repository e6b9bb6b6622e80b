#include "qt_picture_decoder.h"

#include <cstdlib>
#include <filesystem>

#include <QBuffer>
#include <QGuiApplication>

#include "pictures.h"
#include "program_info.h"

// Without a desktop session (no XDG_RUNTIME_DIR, as over ssh, in CI or when
// an editor starts the language server) Qt would warn on standard error and
// make a runtime folder in the temporary folder for good, only to look there
// for a sandbox's marker file: it gets a private folder instead, for as long
// as it lives, and nothing is left behind.
class ApplicationWithoutDisplay {
public:
    ApplicationWithoutDisplay()
    {
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            const char *temporary = std::getenv("TMPDIR");
            std::string folder = std::string(temporary && *temporary ? temporary : "/tmp") + "/" +
                                 ProgramName + "-check-XXXXXX";
            // mkdtemp makes it 0700, as Qt asks of a runtime folder.
            if (mkdtemp(folder.data()) && setenv("XDG_RUNTIME_DIR", folder.c_str(), 1) == 0)
                runtimeFolder = folder;
        }
        static std::string name = ProgramName;
        static char platform[] = "-platform";
        static char offscreen[] = "offscreen";
        static char *arguments[] = {name.data(), platform, offscreen, nullptr};
        static int count = 3;
        application = std::make_unique<QGuiApplication>(count, arguments);
    }
    ~ApplicationWithoutDisplay()
    {
        application.reset();
        if (!runtimeFolder.empty()) {
            unsetenv("XDG_RUNTIME_DIR");
            std::error_code ignored;
            std::filesystem::remove_all(runtimeFolder, ignored);
        }
    }
    ApplicationWithoutDisplay(const ApplicationWithoutDisplay &) = delete;
    ApplicationWithoutDisplay &operator=(const ApplicationWithoutDisplay &) = delete;

private:
    std::string runtimeFolder;
    std::unique_ptr<QGuiApplication> application;
};

QtPictureDecoder::QtPictureDecoder() = default;
QtPictureDecoder::~QtPictureDecoder() = default;

void QtPictureDecoder::NeedApplicationFor(PictureKind kind)
{
    if (kind == PictureKind::Metafile && !application && !QCoreApplication::instance())
        application = std::make_unique<ApplicationWithoutDisplay>();
}

std::string QtPictureDecoder::Problem(const std::string &path, PictureKind kind)
{
    NeedApplicationFor(kind);
    try {
        ReadPictureFile(path, kind);
    } catch (const PictureError &failure) {
        return failure.what();
    }
    return {};
}

std::string QtPictureDecoder::Png(const std::string &path, PictureKind kind, int maxSide)
{
    NeedApplicationFor(kind);
    QImage image;
    try {
        image = ReadPictureFile(path, kind);
    } catch (const PictureError &) {
        return {};
    }
    if (image.isNull())
        return {};
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes.toStdString();
}
