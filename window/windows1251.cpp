#include "windows1251.h"

#include <QStringDecoder>

namespace {

QString DecodeWith(QStringDecoder &decoder, std::string_view bytes)
{
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace

QString FromWindows1251(std::string_view bytes)
{
    // The code page comes from ICU; a Qt built without it would show Latin-1
    // rather than nothing.
    static QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return DecodeWith(decoder, bytes);
}

QString MessageText(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = DecodeWith(utf8, bytes);
    if (!utf8.hasError())
        return text;
    return FromWindows1251(bytes);
}
