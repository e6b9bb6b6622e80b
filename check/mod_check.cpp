#include "mod_check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

QString KeyOf(EntryKind kind)
{
    return kind == EntryKind::Requirement ? QStringLiteral("req=") : QStringLiteral("gen=");
}

QString PlaceText(const CheckResult &result, LinePlace place)
{
    return QString::fromStdString(result.files[place.file]) + u':' +
           QString::number(qulonglong(place.line));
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

// Resolves and decodes each icon the views would show, as the window does,
// each file once.
// Text in Windows metafiles is drawn with Qt's fonts, which need an
// application object; on the offscreen platform it needs no display. It is
// made only for a mod with metafile icons: without a desktop session Qt warns
// on standard error and makes its runtime folder while it starts.
std::unique_ptr<QGuiApplication> ApplicationWithoutDisplay()
{
    static std::string name = ProgramName;
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char *arguments[] = {name.data(), platform, offscreen, nullptr};
    static int count = 3;
    return std::make_unique<QGuiApplication>(count, arguments);
}

void CheckIcons(CheckResult &result)
{
    std::unique_ptr<QGuiApplication> application;
    std::map<std::string, std::string> errorsByFile;
    for (const IconUse &use : result.icons) {
        const std::optional<std::string> file = FindModFile(use.icon);
        Problem problem;
        problem.place = use.place;
        problem.number = use.item;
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
                    application = ApplicationWithoutDisplay();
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

// The message of one problem, without its place.
QString ProblemText(const Problem &problem, const CheckResult &result)
{
    const QString number = QString::number(problem.number);
    switch (problem.kind) {
    case ProblemKind::FileUnreadable:
        return QStringLiteral("файл не читается: ") + MessageText(problem.detail) +
               QStringLiteral(" (") + SystemText(problem.errorNumber) + u')';
    case ProblemKind::ItemIdNotNumber:
        return QStringLiteral("неверный id предмета: ") + MessageText(problem.detail);
    case ProblemKind::ItemIdOutOfRange:
        return QStringLiteral("id предмета вне пределов 0..%1: %2").arg(MaxItemId).arg(number);
    case ProblemKind::BeforeFirstItemId:
        return QStringLiteral("строка до первого id=: пишет в строку 0, которая не показывается");
    case ProblemKind::ItemDefinedAgain:
        return QStringLiteral("предмет id=%1 уже определён в %2")
            .arg(number, PlaceText(result, problem.earlier));
    case ProblemKind::BeforeFirstCombination:
        return QStringLiteral("строка до первой combi=start: комбинация 0 не показывается");
    case ProblemKind::CombinationOverCapacity:
        return QStringLiteral("комбинация после %1-й: не читается").arg(MaxCombinations);
    case ProblemKind::EntryPastNinth:
        return QStringLiteral("больше %1 строк %2 в комбинации: строка не читается")
            .arg(EntryPositions - 1)
            .arg(KeyOf(problem.entry));
    case ProblemKind::EntryIdNotNumber:
        return QStringLiteral("неверный id предмета в %1: ").arg(KeyOf(problem.entry)) +
               MessageText(problem.detail);
    case ProblemKind::EntryCountNotNumber:
        return QStringLiteral("неверное количество в %1: ").arg(KeyOf(problem.entry)) +
               MessageText(problem.detail);
    case ProblemKind::EntryItemUndefined:
        if (problem.number > MaxItemId)
            return QStringLiteral("%1: нет предмета с id=%2 (id больше %3)")
                .arg(KeyOf(problem.entry), number)
                .arg(MaxItemId);
        return QStringLiteral("%1: нет предмета с id=%2").arg(KeyOf(problem.entry), number);
    case ProblemKind::NoProducts:
        return QStringLiteral("комбинация без gen=");
    case ProblemKind::NoRequirements:
        return QStringLiteral("комбинация без req=");
    case ProblemKind::IconMissing:
        return QStringLiteral("файл иконки не найден: ") + FromWindows1251(problem.detail);
    case ProblemKind::IconUnloadable:
        return QStringLiteral("иконка не загружается: ") + MessageText(problem.detail);
    }
    return {};
}

} // namespace

int RunModCheck(const std::string &folder, std::ostream &out, std::ostream &err)
{
    if (const int error = ListingError(); error != 0) {
        err << ProgramName << ": " << QStringLiteral("папка не читается: ").toStdString() << folder
            << ": " << SystemText(error).toStdString() << "\n";
        return CheckFolderUnreadable;
    }

    CheckResult result = CheckDefinitions();
    CheckIcons(result);
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const Problem &a, const Problem &b) {
                         return a.place.file != b.place.file ? a.place.file < b.place.file
                                                             : a.place.line < b.place.line;
                     });
    for (const Problem &problem : result.problems)
        out << result.files[problem.place.file] << ':' << problem.place.line << ": "
            << ProblemText(problem, result).toStdString() << '\n';
    out.flush();
    return result.problems.empty() ? CheckFoundNothing : CheckFoundProblems;
}
