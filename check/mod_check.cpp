/*
 * Checks the mod folder in the working directory and reports each problem as one compiler-style
 * line. RunModCheck first makes sure the working directory can be listed. CheckMod then requires a
 * sys folder and runs CheckDefinitions. ReportedProblems adds icon problems through IconCheck,
 * sorts everything by file and line, and formats each problem with ProblemMessage as "place:
 * severity: message". IconCheck caches outcomes per mod path and decode results per found file, so
 * a repeated icon is looked up and decoded once until Forget clears both caches. The folder
 * argument only shapes the paths shown; the checks themselves run on the working directory.
 */
#include "mod_check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <dirent.h>
#include <sys/stat.h>

#include "mod_paths.h"
#include "program_info.h"
#include "texts.h"
#include "windows_names.h"
#include "windows_text.h"

namespace {

// Definition bytes, and messages that may quote them, as UTF-8, every
// control character shown: a NUL neither ends the text nor is printed.
std::string MessageText(std::string_view bytes)
{
    // The bytes are decoded first so that control characters are replaced in the decoded text,
    // before it is encoded again as UTF-8.
    return EncodeUtf8(ShowControls(DecodeUtf8OrWindows1251(bytes)));
}

// What a file that is no regular file is, in the user's language.
std::string FileTypeText(unsigned type)
{
    // The value is compared whole against the S_IF* constants, so it must hold the file-type bits
    // alone. Any other value, 0 included, reads as "not a file".
    switch (type) {
    case S_IFIFO:
        return UserText("ModCheck", "a named pipe");
    case S_IFSOCK:
        return UserText("ModCheck", "a socket");
    case S_IFCHR:
        return UserText("ModCheck", "a character device");
    case S_IFBLK:
        return UserText("ModCheck", "a block device");
    case S_IFDIR:
        return UserText("ModCheck", "a folder");
    default:
        return UserText("ModCheck", "not a file");
    }
}

std::string SystemText(int errorNumber)
{
    // This is the C library's text for the error number; it does not go through UserText like the
    // other messages.
    return std::strerror(errorNumber);
}

// A text of the line, quoted as the message's language quotes.
std::string Quoted(std::string_view bytes)
{
    // The quote marks come from a translatable pattern, so each language can quote in its own way;
    // the quoted bytes pass through MessageText first.
    return FormatText(UserText("ModCheck", "'%1'"), {MessageText(bytes)});
}

std::string_view KeyOf(EntryKind kind)
{
    // Every kind other than Requirement is shown as gen=.
    return kind == EntryKind::Requirement ? "req=" : "gen=";
}

// A path as the user reaches it from the working directory the command was
// given in: the folder as given, then the path in the mod; UTF-8 throughout.
std::string UserPath(const std::string &folder, const std::string &path)
{
    // With folder "mods/a" and path "sys/items.inf" the result is "mods/a/sys/items.inf", and a
    // folder of "mods/a/" gives the same result with no doubled slash. An empty folder leaves the
    // path relative to the working directory.
    if (folder.empty())
        return MessageText(ReadablePath(path));
    return MessageText(ReadablePath(folder.back() == '/' ? folder + path : folder + '/' + path));
}

// The error number when the working directory cannot be listed, else 0.
int ListingError()
{
    // errno is read straight after opendir fails, before any other call can change it; a
    // successful listing is closed at once.
    DIR *listing = opendir(".");
    if (!listing)
        return errno;
    closedir(listing);
    return 0;
}

std::string FieldName(const Problem &problem)
{
    // Each field returns its own name; a value outside the three handled here gives an empty name.
    switch (problem.field) {
    case NumberField::ItemId:
        return UserText("ModCheck", "item id");
    case NumberField::EntryId:
        return FormatText(UserText("ModCheck", "item id in %1"), {KeyOf(problem.entry)});
    case NumberField::EntryCount:
        return FormatText(UserText("ModCheck", "count in %1"), {KeyOf(problem.entry)});
    }
    return {};
}

// One report line, as compilers write them: editors jump to the place.
std::string ReportLine(const std::string &place, bool error, const std::string &message)
{
    // For example "mods/a/sys/items.inf:12: error: ..." followed by a newline; callers that store
    // the line pop that newline off.
    return place + ": " + SeverityWord(error) + ": " + message + '\n';
}

} // namespace

const IconCheck::Outcome &IconCheck::Check(const std::string &modPath)
{
    // A second use of the same mod path returns the stored Outcome without touching the disk. The
    // returned reference points into the cache that Forget clears.
    auto known = byModPath.find(modPath);
    if (known != byModPath.end())
        return known->second;
    Outcome outcome;
    const std::optional<ModEntry> entry = FindModEntry(modPath);
    // The type is kept only when the entry exists and is neither 0 nor regular. A path with no
    // entry therefore keeps type 0, which CheckIcons reads as a missing icon.
    if (entry && entry->type != 0 && entry->type != S_IFREG)
        outcome.type = entry->type;
    if (const std::optional<std::string> file = FindModFile(modPath)) {
        outcome.found = true;
        outcome.file = *file;
        try {
            // As written, since that is the name the window goes by.
            const PictureKind kind = PictureKindOf(modPath);
            // Decode results are cached per resolved file, so two mod paths that lead to the same
            // file decode it only once. An empty error means the picture loaded.
            auto decoded = errorsByFile.find(*file);
            if (decoded == errorsByFile.end())
                decoded = errorsByFile.emplace(*file, pictures.Problem(*file, kind)).first;
            outcome.error = decoded->second;
        } catch (const PictureError &failure) {
            outcome.error = failure.what();
        }
    }
    // Outcomes are stored even when nothing was found, so a missing icon is also searched for only
    // once.
    return byModPath.emplace(modPath, std::move(outcome)).first->second;
}

void IconCheck::Forget()
{
    // Both caches are emptied together; references returned by earlier Check calls must not be
    // used after this.
    byModPath.clear();
    errorsByFile.clear();
}

void CheckIcons(CheckResult &result, IconCheck &icons)
{
    for (const IconUse &use : result.icons) {
        const IconCheck::Outcome &outcome = icons.Check(use.icon);
        // An icon use gives a problem only when its file was not found or failed to load.
        if (outcome.found && outcome.error.empty())
            continue;
        Problem problem;
        problem.place = use.place;
        problem.span = use.span;
        // The item id fills both number and item: number feeds the message, item goes into the
        // ReportedProblem.
        problem.number = use.item;
        problem.item = use.item;
        // A found file that failed to load is unloadable. A path not found but with a non-zero
        // type is not regular. Anything else is missing.
        problem.kind = outcome.found  ? ProblemKind::IconUnloadable
                       : outcome.type ? ProblemKind::IconNotRegular
                                      : ProblemKind::IconMissing;
        // The detail is the decode error when the file was found, else the icon path as the
        // definition wrote it.
        problem.detail = outcome.found ? outcome.error : use.icon;
        problem.fileType = outcome.type;
        result.problems.push_back(std::move(problem));
    }
}

std::string SeverityWord(bool error)
{
    return error ? UserText("ModCheck", "error") : UserText("ModCheck", "warning");
}

void SortProblems(std::vector<Problem> &problems)
{
    // Problems are ordered by file index, then by line. The sort is stable, so problems on the
    // same line keep the order in which they were added, and icon problems come after definition
    // problems there.
    std::stable_sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) {
        return a.place.file != b.place.file ? a.place.file < b.place.file
                                            : a.place.line < b.place.line;
    });
}

std::string ProblemMessage(const Problem &problem, const CheckResult &result,
                           const std::string &folder)
{
    // The same number text serves several cases: a limit for FileTooLarge and LineTooLong, and the
    // item id or the value read for others.
    const std::string number = std::to_string(problem.number);
    switch (problem.kind) {
    case ProblemKind::FileUnreadable:
        return FormatText(UserText("ModCheck", "cannot read the file: %1 (%2)"),
                          {MessageText(problem.detail), SystemText(problem.errorNumber)});
    case ProblemKind::FolderUnread:
        return FormatText(UserText("ModCheck", "cannot list the folder: %1"),
                          {SystemText(problem.errorNumber)});
    case ProblemKind::NotRegularFile:
        return FormatText(UserText("ModCheck", "not a regular file but %1: not read"),
                          {FileTypeText(problem.fileType)});
    case ProblemKind::BrokenLink:
        return FormatText(UserText("ModCheck", "a link to %1 that cannot be followed: %2"),
                          {Quoted(problem.detail), SystemText(problem.errorNumber)});
    case ProblemKind::FileTooLarge:
        return FormatText(UserText("ModCheck", "larger than %1 bytes: not read"), {number});
    case ProblemKind::LineTooLong:
        return FormatText(
            UserText("ModCheck", "line longer than %1 bytes: the rest of the file is not read"),
            {number});
    case ProblemKind::FileNothingRead:
        // For this kind, number carries a NothingReadCause rather than a count. Unknown falls
        // through to the general message after this switch.
        switch (NothingReadCause(problem.number)) {
        case NothingReadCause::Utf16:
            return UserText("ModCheck", "no line of the file is read: it is UTF-16 text; "
                                        "save it as Windows-1251 (ANSI)");
        case NothingReadCause::LoneCrs:
            return UserText("ModCheck", "no line of the file is read: its lines end in CR "
                                        "alone, which ends no line; save it with CR LF line ends");
        case NothingReadCause::Unknown:
            break;
        }
        return UserText("ModCheck", "no line of the file is read");
    case ProblemKind::KeyInOtherCase:
        return FormatText(UserText("ModCheck", "%1 is not read: only %2 is, in lower case"),
                          {Quoted(problem.detail), Quoted(problem.meant)});
    case ProblemKind::KeyWithSpaces:
        return FormatText(UserText("ModCheck", "%1 is not read: only %2 is, without spaces"),
                          {Quoted(problem.detail), Quoted(problem.meant)});
    case ProblemKind::KeyAfterByteOrderMark:
        return FormatText(UserText("ModCheck", "%1 is not read: a byte-order mark stands before "
                                               "it (the file is saved as UTF-8 with BOM)"),
                          {Quoted(problem.detail)});
    case ProblemKind::KeyMisspelled:
        return FormatText(UserText("ModCheck", "%1 is not read: perhaps %2 was meant"),
                          {Quoted(problem.detail), Quoted(problem.meant)});
    case ProblemKind::ItemIdNotNumber:
        return FormatText(UserText("ModCheck", "%1: %2 is not a number"),
                          {FieldName(problem), Quoted(problem.detail)});
    case ProblemKind::ItemIdOutOfRange:
        return FormatText(UserText("ModCheck", "item id outside 0..%1: %2"),
                          {std::to_string(MaxItemId), number});
    case ProblemKind::BeforeFirstItemId:
        return UserText("ModCheck",
                        "line before the first id=: it writes row 0, which is not shown");
    case ProblemKind::ItemDefinedAgain:
        return FormatText(UserText("ModCheck", "item id=%1 is already defined at %2"),
                          {number, UserPath(folder, result.files[problem.earlier.file]) + ':' +
                                       std::to_string(problem.earlier.line)});
    case ProblemKind::BeforeFirstCombination:
        return UserText("ModCheck",
                        "line before the first combi=start: combination 0 is not shown");
    case ProblemKind::CombinationOverCapacity:
        return FormatText(UserText("ModCheck", "combination after the %1th: not read"),
                          {std::to_string(MaxCombinations)});
    case ProblemKind::EntryPastNinth:
        return FormatText(
            UserText("ModCheck", "more than %1 %2 lines in a combination: line not read"),
            {std::to_string(EntryPositions - 1), KeyOf(problem.entry)});
    case ProblemKind::EntryIdNotNumber:
    case ProblemKind::EntryCountNotNumber:
        // A non-zero number marks a value that had digits but was too large; zero means there were
        // no digits at all.
        return FormatText(problem.number ? UserText("ModCheck", "%1: %2 is too large a number")
                                         : UserText("ModCheck", "%1: %2 has no digits"),
                          {FieldName(problem), Quoted(problem.detail)});
    case ProblemKind::EntryItemUndefined:
        // Ids above MaxItemId are told with the upper bound, since no item can ever have them.
        if (problem.number > MaxItemId)
            return FormatText(UserText("ModCheck", "%1: no item with id=%2 (ids end at %3)"),
                              {KeyOf(problem.entry), number, std::to_string(MaxItemId)});
        return FormatText(UserText("ModCheck", "%1: no item with id=%2"),
                          {KeyOf(problem.entry), number});
    case ProblemKind::NoProducts:
        return UserText("ModCheck", "combination without gen=");
    case ProblemKind::NoRequirements:
        return UserText("ModCheck", "combination without req=");
    case ProblemKind::NumberBent:
        return FormatText(UserText("ModCheck", "%1: %2 is read as %3"),
                          {FieldName(problem), Quoted(problem.detail), number});
    case ProblemKind::CountZero:
        return FormatText(UserText("ModCheck", "count in %1 is 0"), {KeyOf(problem.entry)});
    case ProblemKind::IconMissing:
        // The icon path is decoded as Windows-1251 only, not through MessageText's UTF-8 attempt.
        return FormatText(UserText("ModCheck", "icon file not found: %1"),
                          {EncodeUtf8(ShowControls(DecodeWindows1251(problem.detail)))});
    case ProblemKind::IconNotRegular:
        // The arguments follow placeholder numbers, not the order they appear in: %1 is the path
        // and %2 the file type.
        return FormatText(UserText("ModCheck", "icon is not a regular file but %2: %1"),
                          {EncodeUtf8(ShowControls(DecodeWindows1251(problem.detail))),
                           FileTypeText(problem.fileType)});
    case ProblemKind::IconUnloadable:
        return FormatText(UserText("ModCheck", "icon cannot be loaded: %1"),
                          {MessageText(problem.detail)});
    }
    return {};
}

std::string NotModFolderLine(const std::string &folder)
{
    // An empty folder argument is shown as ".", the working directory.
    return ReportLine(MessageText(ReadablePath(folder.empty() ? "." : folder)), true,
                      UserText("ModCheck", "holds no sys folder, so it is no mod folder"));
}

std::vector<ReportedProblem> CheckMod(const std::string &folder, PictureDecoder &pictures)
{
    std::vector<ReportedProblem> reported;
    // Without a sys folder a single error line is returned, with item, combination, file and line
    // all zero or empty. Its newline is dropped because reported lines carry none.
    if (!HasSysFolder()) {
        std::string line = NotModFolderLine(folder);
        line.pop_back();
        reported.push_back({std::move(line), true, 0, 0, {}, 0});
        return reported;
    }
    // The IconCheck lives only for this call, so every check starts with empty caches.
    IconCheck icons(pictures);
    return ReportedProblems(CheckDefinitions(), icons, folder);
}

std::vector<ReportedProblem> ReportedProblems(CheckResult result, IconCheck &icons,
                                              const std::string &folder)
{
    std::vector<ReportedProblem> reported;
    // Icon problems are added before sorting so they fall in among the definition problems by
    // place.
    CheckIcons(result, icons);
    SortProblems(result.problems);
    for (const Problem &problem : result.problems) {
        std::string line =
            ReportLine(UserPath(folder, result.files[problem.place.file]) + ':' +
                           std::to_string(problem.place.line),
                       IsError(problem.kind), ProblemMessage(problem, result, folder));
        // pop_back removes the newline that ReportLine appends; RunModCheck adds it back when it
        // writes the line out.
        line.pop_back();
        reported.push_back({std::move(line), IsError(problem.kind), problem.item,
                            problem.combination, result.files[problem.place.file],
                            problem.place.line});
    }
    return reported;
}

int RunModCheck(const std::string &folder, std::ostream &out, std::ostream &err,
                PictureDecoder &pictures)
{
    // A working directory that cannot be listed ends the run before any file is read, with the
    // message going to err instead of out.
    if (const int error = ListingError(); error != 0) {
        err << ProgramName << ": "
            << FormatText(
                   UserText("ModCheck", "cannot read the folder %1: %2"),
                   {MessageText(ReadablePath(folder.empty() ? "." : folder)), SystemText(error)})
            << "\n";
        return CheckFolderUnreadable;
    }
    const std::vector<ReportedProblem> problems = CheckMod(folder, pictures);
    for (const ReportedProblem &problem : problems)
        out << problem.line << '\n';
    out.flush();
    // Only whether any line was reported decides the result, so warnings alone still give
    // CheckFoundProblems.
    return problems.empty() ? CheckFoundNothing : CheckFoundProblems;
}
