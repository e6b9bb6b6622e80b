#pragma once

// "kettrow --check": the whole mod read as the window reads it, icons
// resolved and decoded, every problem reported instead of the first. The
// words are those of the check alone, for the check's report, the window's
// problems list and the language server's diagnostics. No Qt: the Windows
// build has the check without it.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "definition_check.h"
#include "picture_files.h"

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
// the file as a whole); the words in the user's language (UserText), every
// line UTF-8 whatever the names' bytes. A folder without a sys folder is no
// mod: its one line is NotModFolderLine. A folder that cannot be listed is
// reported on `err`. Icons are decoded by `pictures`.
// Returns the exit status. The caller sets the locale, which gives the
// system's own texts.
int RunModCheck(const std::string &folder, std::ostream &out, std::ostream &err,
                PictureDecoder &pictures);

// One problem as the check reports it, and the row of the views it concerns.
struct ReportedProblem {
    std::string line; // as RunModCheck prints it, without the line break
    bool error = false;
    int32_t item = 0;        // the item's row, 0 for none
    int32_t combination = 0; // the combination's row, 0 for none
    // Where it is, for an editor: the file as the mod folder reaches it, its
    // bytes as on the disk ("" when the problem is in no file), and the line
    // from 1 (0: the file as a whole).
    std::string file;
    size_t lineNumber = 0;
};

// What RunModCheck reports, each problem with its row: for a folder without
// a sys folder the one NotModFolderLine. Checks the working directory, which
// must be listable.
std::vector<ReportedProblem> CheckMod(const std::string &folder, PictureDecoder &pictures);

// The line, ending in a line break, that says `folder` ("" for the working
// directory) holds no sys folder, so it is no mod folder: the check's report
// of it, and the window's remark on standard error.
std::string NotModFolderLine(const std::string &folder);

// The icons as the views show them: each mod path resolved as the window
// resolves it and each file decoded once, the outcomes kept until Forget().
// A language server keeps one from one check to the next, so that only a
// change of the files costs a decoding.
class IconCheck {
public:
    explicit IconCheck(PictureDecoder &pictures) : pictures(pictures) {}

    // What showing the icon at `modPath` (relative to the working directory)
    // meets: whether a file is there, and the error it raises, "" for none.
    struct Outcome {
        bool found = false;
        std::string file; // on this system, when found
        std::string error;
        unsigned type = 0; // S_IFMT bits of an entry that is no regular file
    };
    const Outcome &Check(const std::string &modPath);

    // The files may have changed: resolve and decode them afresh.
    void Forget();

    PictureDecoder &Decoder() { return pictures; }

private:
    PictureDecoder &pictures;
    std::map<std::string, Outcome> byModPath;
    std::map<std::string, std::string> errorsByFile;
};

// Adds to `result` a problem for each icon of result.icons that is missing
// or does not decode.
void CheckIcons(CheckResult &result, IconCheck &icons);

// The message of a problem, without its place and severity, in the user's
// language; the files it names as the user reaches them from `folder` (see
// RunModCheck).
std::string ProblemMessage(const Problem &problem, const CheckResult &result,
                           const std::string &folder);

// "error" or "warning" in the user's language.
std::string SeverityWord(bool error);

// Sorts the problems by file, then line, keeping the order of one line's.
void SortProblems(std::vector<Problem> &problems);

// What CheckMod reports of a check's result, for a reader that fed the check
// itself (the window's reload): the icons checked, the problems sorted, each
// as RunModCheck prints it.
std::vector<ReportedProblem> ReportedProblems(CheckResult result, IconCheck &icons,
                                              const std::string &folder);
