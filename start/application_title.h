#pragma once

#include <QString>

// The title of the program's message boxes, made from the executable's file
// name: the name without its folder, cut at its first ".", with its first
// letter in upper case and every later letter in lower case ("ItemTool.exe"
// gives "Itemtool", "kettrow" gives "Kettrow").
QString ApplicationTitle(const QString &executablePath);

// Names the application object for the desktop: its name (ApplicationTitle of
// the running program, which the boxes' titles follow) and its launcher
// entry, whose icon TakeApplicationIcon (window/) gives the windows. Needs
// the application object.
void NameApplication();
