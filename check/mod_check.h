#pragma once

// "kettrow --check": the whole mod read as the window reads it, icons
// resolved and decoded, every problem reported instead of the first.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses of the check.
constexpr int CheckFoundNothing = 0;
constexpr int CheckFoundProblems = 1;
constexpr int CheckFolderUnreadable = 2;

// Checks the mod in the working directory, which the program's start has
// entered (EnterFolder) as it does for the window; `folder` names it as the
// user gave it, "" when none was. Writes one line per problem to `out`, in
// the order of the files and lines, as compilers do:
// "<file>:<line>: error: <message>" for what the window reports in its
// start-up box (IsError), "<file>:<line>: warning: <message>" for the rest;
// the file as the user reaches it from where the command was given (`folder`
// and the path in the mod, absolute when `folder` is), the line from 1 (0:
// the file as a whole); the words in the user's language (Translated), every
// line UTF-8 whatever the names' bytes. A folder without a sys folder is no
// mod: its one line is NotModFolderLine. A folder that cannot be listed is
// reported on `err`.
// Returns the exit status. Needs no display: where metafile icons need Qt's
// fonts and there is no application object, it makes one on the offscreen
// platform while it decodes them. The caller sets the locale, which gives
// the system's own texts.
int RunModCheck(const std::string &folder, std::ostream &out, std::ostream &err);

// One problem as the check reports it, and the row of the views it concerns.
struct ReportedProblem {
    std::string line; // as RunModCheck prints it, without the line break
    bool error = false;
    int32_t item = 0;        // the item's row, 0 for none
    int32_t combination = 0; // the combination's row, 0 for none
};

// What RunModCheck reports, each problem with its row: for a folder without
// a sys folder the one NotModFolderLine. Checks the working directory, which
// must be listable.
std::vector<ReportedProblem> CheckMod(const std::string &folder);

// The line, ending in a line break, that says `folder` ("" for the working
// directory) holds no sys folder, so it is no mod folder: the check's report
// of it, and the window's remark on standard error.
std::string NotModFolderLine(const std::string &folder);
