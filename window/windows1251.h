#pragma once

#include <exception>
#include <string_view>

#include <QString>

// Definition files are written on Russian Windows: their bytes are
// Windows-1251, decoded by the data layer's one decoder (windows_text.h).
QString FromWindows1251(std::string_view bytes);

// The start of a definition text that a control shows (TLabel::MaxShownLength
// characters), and one character more, so that the control still sees it is
// cut: a megabyte-long name is not decoded whole to show its start.
std::string_view ShownPart(std::string_view bytes);

// A message of the start-up sequence: our own messages and file paths are
// UTF-8, while a conversion error quotes definition bytes. Text that is valid
// UTF-8 is read as such, anything else as Windows-1251; control characters
// are shown as visible signs (ShowControls), so a NUL cuts nothing short.
QString MessageText(std::string_view bytes);
// The error's whole message so (ErrorMessage: a NUL in it included).
QString MessageText(const std::exception &error);
