#include "mod_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <dirent.h>

#include <QGuiApplication>
#include <QString>

#include "definition_check.h"
#include "mod_paths.h"
#include "picture_error.h"
#include "pictures.h"
#include "program_info.h"
#include "translation.h"
#include "windows_names.h"
#include "windows_text.h"

namespace {

// Definition bytes, and messages that may quote them.
QString FromWindows1251(std::string_view bytes)
{
    return QString::fromStdU16String(DecodeWindows1251(bytes));
}

QString MessageText(std::string_view bytes)
{
    return QString::fromStdU16String(DecodeUtf8OrWindows1251(bytes));
}

QString SystemText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// A text of the line, quoted as the message's language quotes.
QString Quoted(std::string_view bytes)
{
    return Translated("ModCheck", "'%1'").arg(MessageText(bytes));
}

QString KeyOf(EntryKind kind)
{
    return kind == EntryKind::Requirement ? QStringLiteral("req=") : QStringLiteral("gen=");
}

// A path as the user reaches it from the working directory the command was
// given in: the folder as given, then the path in the mod; UTF-8 throughout.
std::string UserPath(const std::string &folder, const std::string &path)
{
    if (folder.empty())
        return ReadablePath(path);
    return ReadablePath(folder.back() == '/' ? folder + path : folder + '/' + path);
}

// The error number when the working directory cannot be listed, else 0.
int ListingError()
{
    DIR *listing = opendir(".");
    if (!listing)
        return errno;
    closedir(listing);
    return 0;
}

// Text in Windows metafiles is drawn with Qt's fonts, which need an
// application object; on the offscreen platform it needs no display. It is
// made only for a mod with metafile icons. Without a desktop session (no
// XDG_RUNTIME_DIR, as over ssh or in CI) Qt would warn on standard error and
// make a runtime folder in the temporary folder for good, only to look there
// for a sandbox's marker file: it gets a private folder instead, for as long
// as it lives, and the check leaves nothing behind.
class ApplicationWithoutDisplay {
public:
    ApplicationWithoutDisplay()
    {
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            const char *temporary = std::getenv("TMPDIR");
            std::string folder = std::string(temporary && *temporary ? temporary : "/tmp") + "/" +
                                 ProgramName + "-check-XXXXXX";
            // mkdtemp makes it 0700, as Qt asks of a runtime folder.
            if (mkdtemp(folder.data()) && setenv("XDG_RUNTIME_DIR", folder.c_str(), 1) == 0)
                runtimeFolder = folder;
        }
        static std::string name = ProgramName;
        static char platform[] = "-platform";
        static char offscreen[] = "offscreen";
        static char *arguments[] = {name.data(), platform, offscreen, nullptr};
        static int count = 3;
        application = std::make_unique<QGuiApplication>(count, arguments);
    }
    ~ApplicationWithoutDisplay()
    {
        application.reset();
        if (!runtimeFolder.empty()) {
            unsetenv("XDG_RUNTIME_DIR");
            std::error_code ignored;
            std::filesystem::remove_all(runtimeFolder, ignored);
        }
    }
    ApplicationWithoutDisplay(const ApplicationWithoutDisplay &) = delete;
    ApplicationWithoutDisplay &operator=(const ApplicationWithoutDisplay &) = delete;

private:
    std::string runtimeFolder;
    std::unique_ptr<QGuiApplication> application;
};

// Resolves and decodes each icon the views would show, as the window does,
// each file once.
void CheckIcons(CheckResult &result)
{
    std::unique_ptr<ApplicationWithoutDisplay> application;
    std::map<std::string, std::string> errorsByFile;
    for (const IconUse &use : result.icons) {
        const std::optional<std::string> file = FindModFile(use.icon);
        Problem problem;
        problem.place = use.place;
        problem.number = use.item;
        problem.item = use.item;
        if (!file) {
            problem.kind = ProblemKind::IconMissing;
            problem.detail = use.icon;
            result.problems.push_back(std::move(problem));
            continue;
        }
        std::string error;
        try {
            // As written, since that is the name the window goes by.
            const PictureKind kind = PictureKindOf(use.icon);
            auto known = errorsByFile.find(*file);
            if (known == errorsByFile.end()) {
                if (kind == PictureKind::Metafile && !application && !QCoreApplication::instance())
                    application = std::make_unique<ApplicationWithoutDisplay>();
                std::string fileError;
                try {
                    ReadPictureFile(*file, kind);
                } catch (const PictureError &failure) {
                    fileError = failure.what();
                }
                known = errorsByFile.emplace(*file, std::move(fileError)).first;
            }
            error = known->second;
        } catch (const PictureError &failure) {
            error = failure.what();
        }
        if (error.empty())
            continue;
        problem.kind = ProblemKind::IconUnloadable;
        problem.detail = std::move(error);
        result.problems.push_back(std::move(problem));
    }
}

QString FieldName(const Problem &problem)
{
    switch (problem.field) {
    case NumberField::ItemId:
        return Translated("ModCheck", "item id");
    case NumberField::EntryId:
        return Translated("ModCheck", "item id in %1").arg(KeyOf(problem.entry));
    case NumberField::EntryCount:
        return Translated("ModCheck", "count in %1").arg(KeyOf(problem.entry));
    }
    return {};
}

// The message of one problem, without its place and severity.
QString ProblemText(const Problem &problem, const CheckResult &result, const std::string &folder)
{
    const QString number = QString::number(problem.number);
    switch (problem.kind) {
    case ProblemKind::FileUnreadable:
        return Translated("ModCheck", "cannot read the file: %1 (%2)")
            .arg(MessageText(problem.detail), SystemText(problem.errorNumber));
    case ProblemKind::ItemIdNotNumber:
        return Translated("ModCheck", "%1: %2 is not a number")
            .arg(FieldName(problem), Quoted(problem.detail));
    case ProblemKind::ItemIdOutOfRange:
        return Translated("ModCheck", "item id outside 0..%1: %2").arg(MaxItemId).arg(number);
    case ProblemKind::BeforeFirstItemId:
        return Translated("ModCheck",
                          "line before the first id=: it writes row 0, which is not shown");
    case ProblemKind::ItemDefinedAgain:
        return Translated("ModCheck", "item id=%1 is already defined at %2")
            .arg(number,
                 QString::fromStdString(UserPath(folder, result.files[problem.earlier.file])) +
                     u':' + QString::number(qulonglong(problem.earlier.line)));
    case ProblemKind::BeforeFirstCombination:
        return Translated("ModCheck",
                          "line before the first combi=start: combination 0 is not shown");
    case ProblemKind::CombinationOverCapacity:
        return Translated("ModCheck", "combination after the %1th: not read").arg(MaxCombinations);
    case ProblemKind::EntryPastNinth:
        return Translated("ModCheck", "more than %1 %2 lines in a combination: line not read")
            .arg(EntryPositions - 1)
            .arg(KeyOf(problem.entry));
    case ProblemKind::EntryIdNotNumber:
    case ProblemKind::EntryCountNotNumber:
        return (problem.number ? Translated("ModCheck", "%1: %2 is too large a number")
                               : Translated("ModCheck", "%1: %2 has no digits"))
            .arg(FieldName(problem), Quoted(problem.detail));
    case ProblemKind::EntryItemUndefined:
        if (problem.number > MaxItemId)
            return Translated("ModCheck", "%1: no item with id=%2 (ids end at %3)")
                .arg(KeyOf(problem.entry), number)
                .arg(MaxItemId);
        return Translated("ModCheck", "%1: no item with id=%2").arg(KeyOf(problem.entry), number);
    case ProblemKind::NoProducts:
        return Translated("ModCheck", "combination without gen=");
    case ProblemKind::NoRequirements:
        return Translated("ModCheck", "combination without req=");
    case ProblemKind::NumberBent:
        return Translated("ModCheck", "%1: %2 is read as %3")
            .arg(FieldName(problem), Quoted(problem.detail), number);
    case ProblemKind::CountZero:
        return Translated("ModCheck", "count in %1 is 0").arg(KeyOf(problem.entry));
    case ProblemKind::IconMissing:
        return Translated("ModCheck", "icon file not found: %1")
            .arg(FromWindows1251(problem.detail));
    case ProblemKind::IconUnloadable:
        return Translated("ModCheck", "icon cannot be loaded: %1").arg(MessageText(problem.detail));
    }
    return {};
}

// One report line, as compilers write them: editors jump to the place.
std::string ReportLine(const std::string &place, bool error, const QString &message)
{
    return place + ": " +
           (error ? Translated("ModCheck", "error") : Translated("ModCheck", "warning"))
               .toStdString() +
           ": " + message.toStdString() + '\n';
}

} // namespace

std::string NotModFolderLine(const std::string &folder)
{
    return ReportLine(ReadablePath(folder.empty() ? "." : folder), true,
                      Translated("ModCheck", "holds no sys folder, so it is no mod folder"));
}

std::vector<ReportedProblem> CheckMod(const std::string &folder)
{
    std::vector<ReportedProblem> reported;
    if (!HasSysFolder()) {
        std::string line = NotModFolderLine(folder);
        line.pop_back();
        reported.push_back({std::move(line), true, 0, 0});
        return reported;
    }
    CheckResult result = CheckDefinitions();
    CheckIcons(result);
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const Problem &a, const Problem &b) {
                         return a.place.file != b.place.file ? a.place.file < b.place.file
                                                             : a.place.line < b.place.line;
                     });
    for (const Problem &problem : result.problems) {
        std::string line = ReportLine(UserPath(folder, result.files[problem.place.file]) + ':' +
                                          std::to_string(problem.place.line),
                                      IsError(problem.kind), ProblemText(problem, result, folder));
        line.pop_back();
        reported.push_back(
            {std::move(line), IsError(problem.kind), problem.item, problem.combination});
    }
    return reported;
}

int RunModCheck(const std::string &folder, std::ostream &out, std::ostream &err)
{
    if (const int error = ListingError(); error != 0) {
        err << ProgramName << ": "
            << Translated("ModCheck", "cannot read the folder %1: %2")
                   .arg(QString::fromStdString(ReadablePath(folder.empty() ? "." : folder)),
                        SystemText(error))
                   .toStdString()
            << "\n";
        return CheckFolderUnreadable;
    }
    const std::vector<ReportedProblem> problems = CheckMod(folder);
    for (const ReportedProblem &problem : problems)
        out << problem.line << '\n';
    out.flush();
    return problems.empty() ? CheckFoundNothing : CheckFoundProblems;
}
