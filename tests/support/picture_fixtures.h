#pragma once

#include <string>

#include <QColor>
#include <QSize>
#include <QString>

// Bytes of a picture file made by Qt: a BMP or an ICO of one colour. Qt Gui
// alone, no application object: the check's tests use them without widgets.
std::string BitmapBytes(QSize size, QColor color);
std::string IconBytes(QSize size, QColor color);

// Definition text as a Windows editor saves it: Windows-1251 bytes.
std::string Cp1251(const QString &text);
