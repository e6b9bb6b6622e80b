/*
 * Makes one-colour BMP and ICO bytes by filling an ARGB32 QImage and saving it into memory through
 * a QBuffer, and turns text into Windows-1251 bytes with QStringEncoder, each result returned as a
 * std::string.
 */
#include "picture_fixtures.h"

#include <stdexcept>

#include <QBuffer>
#include <QImage>
#include <QStringEncoder>

namespace {

std::string PictureBytes(QSize size, QColor color, const char *format)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A format Qt cannot write throws instead of yielding empty bytes.
    if (!image.save(&buffer, format))
        throw std::runtime_error(std::string("cannot write a ") + format);
    return bytes.toStdString();
}

} // namespace

std::string BitmapBytes(QSize size, QColor color)
{
    return PictureBytes(size, color, "BMP");
}

std::string IconBytes(QSize size, QColor color)
{
    return PictureBytes(size, color, "ICO");
}

std::string Cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    return bytes.toStdString();
}
