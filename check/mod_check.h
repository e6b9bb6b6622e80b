#pragma once

// "kettrow --check": the whole mod read as the window reads it, icons
// resolved and decoded, every problem reported instead of the first.

#include <iosfwd>
#include <string>

// Exit statuses of the check.
constexpr int CheckFoundNothing = 0;
constexpr int CheckFoundProblems = 1;
constexpr int CheckFolderUnreadable = 2;

// Checks the mod in the working directory, which the program's start has
// entered (EnterFolder) as it does for the window; `folder` names it as the
// user gave it. Writes one line per problem to `out`, in the order of the
// files and lines: "<file>:<line>: <message>", the file relative to the mod
// folder as on disk, the line from 1 (0: the file as a whole), the message in
// Russian, UTF-8. A folder that cannot be listed is reported on `err`.
// Returns the exit status. Needs no display: where metafile icons need Qt's
// fonts and there is no application object, it makes one on the offscreen
// platform while it decodes them. The caller sets the locale, which gives
// the system's own texts.
int RunModCheck(const std::string &folder, std::ostream &out, std::ostream &err);
