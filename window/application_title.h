#pragma once

#include <QString>

// The title of the program's message boxes, made from the executable's file
// name: the name without its folder, cut at its first ".", with its first
// letter in upper case and every later letter in lower case ("ItemTool.exe"
// gives "Itemtool", "kettrow" gives "Kettrow").
QString ApplicationTitle(const QString &executablePath);
