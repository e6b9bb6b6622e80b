/*
 * Turns definition bytes into Qt text, one character per byte, a capped prefix for controls, and
 * message text read as UTF-8 first, Windows-1251 otherwise.
 */
#include "windows1251.h"

#include "errors.h"
#include "tlabel.h"
#include "windows_text.h"

QString FromWindows1251(std::string_view bytes)
{
    // Windows-1251 maps each byte to one UTF-16 unit, so the sized string is filled exactly.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    DecodeWindows1251(bytes, reinterpret_cast<char16_t *>(text.data()));
    return text;
}

std::string_view ShownPart(std::string_view bytes)
{
    // One byte is one character.
    return bytes.substr(0, size_t(TLabel::MaxShownLength) + 1);
}

QString MessageText(std::string_view bytes)
{
    return QString::fromStdU16String(ShowControls(DecodeUtf8OrWindows1251(bytes)));
}

QString MessageText(const std::exception &error)
{
    return MessageText(ErrorMessage(error));
}
