#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

#include <locale.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>

#include "command_line.h"
#include "mod_folder.h"
#include "translation.h"

namespace {

// The real program, started as a user starts it: in the folder "here", with
// the arguments of one row. Every folder a row can name is a mod of its own;
// which one the program read is seen from outside, by the kernel reporting
// which folder's item file was opened, so the program needs no test hook.
struct ProcessCase {
    const char *name;
    std::vector<const char *> arguments;
    int status;       // -1: the window opened and was left running
    const char *read; // the folder whose mod was read, or nullptr
    // The start of standard output, and standard error, exact, under a
    // Russian locale and under any other; "%s" stands for strerror(ELOOP).
    const char *output;
    const char *englishOutput;
    const char *errors;
    const char *englishErrors;
    bool usage = false; // the usage follows the errors
};

void PrintTo(const ProcessCase &row, std::ostream *out)
{
    *out << row.name;
}

const char *const Folders[] = {"here", "A", "B mod", "here/-dash"};

class CommandLineProcessTest
    : public ::testing::TestWithParam<std::tuple<ProcessCase, const char *>> {
protected:
    void SetUp() override
    {
        for (const char *folder : Folders)
            mod.Write(std::string(folder) + "/sys/items.inf", "id=1\r\nname=Stone\r\n");
        mod.Write("file", "not a folder");
        // Qt wants a private folder for its runtime files, and says so on
        // standard error when it has none.
        std::filesystem::create_directory(mod.Root() / "runtime");
        std::filesystem::permissions(mod.Root() / "runtime", std::filesystem::perms::owner_all);
        mod.MakeFolder("empty");
        std::filesystem::create_directory_symlink("loop", mod.Root() / "loop");
        watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watcher, 0) << std::strerror(errno);
        for (const char *folder : Folders) {
            const std::string file = (mod.Root() / folder / "sys/items.inf").string();
            const int watch = inotify_add_watch(watcher, file.c_str(), IN_OPEN);
            ASSERT_GE(watch, 0) << file << ": " << std::strerror(errno);
            watches[watch] = folder;
        }
    }

    void TearDown() override
    {
        if (watcher >= 0)
            close(watcher);
    }

    // The folders whose item file was opened since the last call.
    std::vector<std::string> FoldersRead()
    {
        std::vector<std::string> read;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = ::read(watcher, buffer, sizeof buffer);
            if (size <= 0)
                return read;
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                read.push_back(watches.at(event->wd));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    // Waits up to `seconds` for the first item file to be opened.
    bool WaitForRead(int seconds)
    {
        pollfd ready{watcher, POLLIN, 0};
        return poll(&ready, 1, seconds * 1000) == 1;
    }

    // strerror(error) as the program says it under `locale`: its language and
    // its character set, whatever this process's own locale is.
    static std::string SystemMessage(int error, const char *locale)
    {
        const locale_t wanted = newlocale(LC_ALL_MASK, locale, locale_t(nullptr));
        if (wanted == locale_t(nullptr))
            throw std::runtime_error(std::string("no locale ") + locale);
        std::string message = strerror_l(error, wanted);
        freelocale(wanted);
        return message;
    }

    ModFolder mod;
    int watcher = -1;
    std::map<int, std::string> watches;
};

TEST_P(CommandLineProcessTest, StatusMessagesAndTheFolderRead)
{
    const auto &[row, locale] = GetParam();
    QProcess program;
    program.setProgram(QStringLiteral(KETTROW_PROGRAM));
    QStringList arguments;
    // "@" stands for the folder that holds every mod, for absolute paths.
    for (const char *argument : row.arguments)
        arguments << QString::fromUtf8(argument).replace(
            u'@', QString::fromStdString(mod.Root().string()));
    program.setArguments(arguments);
    program.setWorkingDirectory(QString::fromStdString((mod.Root() / "here").string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QString::fromUtf8(locale));
    environment.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       QString::fromStdString((mod.Root() / "runtime").string()));
    // A row that must end without a window gets a platform that aborts the
    // program as soon as a window could be made: no display is there.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       row.status < 0 ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start();
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();

    if (row.status < 0) {
        EXPECT_TRUE(WaitForRead(20)) << "no item file was opened";
        program.kill();
        program.waitForFinished();
    } else {
        ASSERT_TRUE(program.waitForFinished(20000)) << "still running";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), row.status);
    }
    const std::vector<std::string> read = FoldersRead();
    if (row.read)
        EXPECT_EQ(read, std::vector<std::string>{row.read});
    else
        EXPECT_TRUE(read.empty()) << read.front();

    const bool russian = std::string_view(locale).starts_with("ru");
    const std::string output = program.readAllStandardOutput().toStdString();
    const std::string expectedOutput = russian ? row.output : row.englishOutput;
    EXPECT_EQ(output.substr(0, expectedOutput.size()), expectedOutput);
    std::string expected = russian ? row.errors : row.englishErrors;
    if (const size_t at = expected.find("%s"); at != std::string::npos)
        expected.replace(at, 2, SystemMessage(ELOOP, locale));
    if (row.usage)
        expected += russian ? "Использование: kettrow [ПАРАМЕТР]... [ПАПКА]\n"
                              "Подробнее: kettrow --help\n"
                            : "Usage: kettrow [OPTION]... [FOLDER]\n"
                              "Try 'kettrow --help' for more information.\n";
    std::string errors = program.readAllStandardError().toStdString();
    // The offscreen platform's own notice when a window shows, if the window
    // got that far before it was killed.
    const std::string notice = "This plugin does not support propagateSizeHints()\n";
    if (row.status < 0)
        for (size_t at; (at = errors.find(notice)) != std::string::npos;)
            errors.erase(at, notice.size());
    EXPECT_EQ(errors, expected);
}

const ProcessCase ProcessCases[] = {
    {"NoArgumentReadsTheWorkingDirectory", {}, -1, "here", "", "", "", ""},
    {"RelativeFolder", {"../A"}, -1, "A", "", "", "", ""},
    {"AbsoluteFolder", {"@/A"}, -1, "A", "", "", "", ""},
    {"FolderWithASpace", {"../B mod"}, -1, "B mod", "", "", "", ""},
    {"ChooseWithAFolderAsksNothing", {"--choose", "../A"}, -1, "A", "", "", "", ""},
    {"OptionAfterTheFolder", {"../A", "--choose"}, -1, "A", "", "", "", ""},
    {"DoubleDashEndsTheOptions", {"--", "-dash"}, -1, "here/-dash", "", "", "", ""},
    // A check reads the same folder as the window would, and needs no display.
    {"CheckReadsTheWorkingDirectory", {"--check"}, 0, "here", "", "", "", ""},
    {"CheckReadsTheFolder", {"--check", "../A"}, 0, "A", "", "", "", ""},
    {"CheckAfterTheFolder", {"../A", "--check"}, 0, "A", "", "", "", ""},
    {"CheckOfAMissingFolder",
     {"--check", "../none"},
     2,
     nullptr,
     "",
     "",
     "kettrow: нет папки «../none»\n",
     "kettrow: no folder '../none'\n"},
    {"CheckOfAFolderThatIsNoMod",
     {"--check", "../empty"},
     1,
     nullptr,
     "../empty: ошибка: в папке нет папки sys: это не папка мода\n",
     "../empty: error: holds no sys folder, so it is no mod folder\n",
     "",
     ""},
    {"Help",
     {"--help"},
     0,
     nullptr,
     "Использование: kettrow [ПАРАМЕТР]... [ПАПКА]\n",
     "Usage: kettrow [OPTION]... [FOLDER]\n",
     "",
     ""},
    {"ShortHelpWinsOverAFolder",
     {"A", "-h"},
     0,
     nullptr,
     "Использование: kettrow",
     "Usage: kettrow",
     "",
     ""},
    {"Version",
     {"--version"},
     0,
     nullptr,
     "kettrow " KETTROW_VERSION "\n",
     "kettrow " KETTROW_VERSION "\n",
     "",
     ""},
    {"UnknownOption",
     {"--bogus", "A"},
     2,
     nullptr,
     "",
     "",
     "kettrow: неизвестный параметр «--bogus»\n",
     "kettrow: unknown option '--bogus'\n",
     true},
    {"UnknownShortOption",
     {"-x"},
     2,
     nullptr,
     "",
     "",
     "kettrow: неизвестный параметр «-x»\n",
     "kettrow: unknown option '-x'\n",
     true},
    {"ValueForAFlag",
     {"--version=2"},
     2,
     nullptr,
     "",
     "",
     "kettrow: параметр «--version» не принимает значения\n",
     "kettrow: option '--version' takes no value\n",
     true},
    {"TwoFolders",
     {"../A", "../B mod"},
     2,
     nullptr,
     "",
     "",
     "kettrow: лишний аргумент «../B mod»: папка мода может быть только одна\n",
     "kettrow: extra argument '../B mod': a mod has one folder only\n",
     true},
    {"MissingFolder",
     {"../missing"},
     2,
     nullptr,
     "",
     "",
     "kettrow: нет папки «../missing»\n",
     "kettrow: no folder '../missing'\n"},
    {"EmptyFolderName",
     {""},
     2,
     nullptr,
     "",
     "",
     "kettrow: нет папки «»\n",
     "kettrow: no folder ''\n"},
    {"FileInsteadOfAFolder",
     {"../file"},
     2,
     nullptr,
     "",
     "",
     "kettrow: «../file» — не папка\n",
     "kettrow: '../file' is not a folder\n"},
    {"FolderThatCannotBeEntered",
     {"../loop"},
     2,
     nullptr,
     "",
     "",
     "kettrow: нельзя войти в папку «../loop»: %s\n",
     "kettrow: cannot enter the folder '../loop': %s\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, CommandLineProcessTest,
                         ::testing::Combine(::testing::ValuesIn(ProcessCases),
                                            ::testing::Values("C.UTF-8", "ru_RU.UTF-8")),
                         [](const auto &info) {
                             std::string locale = std::get<1>(info.param);
                             std::erase_if(locale, [](char c) {
                                 return !std::isalnum(static_cast<unsigned char>(c));
                             });
                             return std::string(std::get<0>(info.param).name) + "_" + locale;
                         });

// What the process rows cannot show: the dialog is asked for only without a
// folder, and the help lists every option with its description.
TEST(CommandLineTest, ChooseAsksOnlyWithoutAFolder)
{
    const struct {
        QStringList arguments;
        CommandLine::Mode mode;
        bool choose;
        std::optional<QString> folder;
    } cases[] = {
        {{"kettrow", "--choose"}, CommandLine::Mode::Window, true, std::nullopt},
        {{"kettrow", "--choose", "mod"}, CommandLine::Mode::Window, false, QStringLiteral("mod")},
        {{"kettrow", "--check", "--choose"}, CommandLine::Mode::Check, false, std::nullopt},
        {{"kettrow"}, CommandLine::Mode::Window, false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.choose, c.choose);
        EXPECT_EQ(line.folder, c.folder);
    }
}

// The window on a folder without a sys folder: one line on standard error,
// in the locale's language, and the window opens all the same.
TEST(CommandLineTest, WindowOnAFolderThatIsNoModSaysSoAndOpens)
{
    const std::pair<const char *, const char *> rows[] = {
        {"C.UTF-8", "../empty: error: holds no sys folder, so it is no mod folder\n"},
        {"ru_RU.UTF-8", "../empty: ошибка: в папке нет папки sys: это не папка мода\n"},
    };
    for (const auto &[locale, line] : rows) {
        SCOPED_TRACE(locale);
        ModFolder mod;
        mod.MakeFolder("here");
        mod.MakeFolder("empty");
        QProcess program;
        program.setProgram(QStringLiteral(KETTROW_PROGRAM));
        program.setArguments({QStringLiteral("../empty")});
        program.setWorkingDirectory(QString::fromStdString((mod.Root() / "here").string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QString::fromUtf8(locale));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start();
        ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();
        program.setReadChannel(QProcess::StandardError);
        QByteArray errors;
        while (!errors.contains('\n') && program.waitForReadyRead(20000))
            errors += program.readAllStandardError();
        // Its first line: Qt may add its own remarks after it.
        EXPECT_EQ(errors.left(errors.indexOf('\n') + 1).toStdString(), line);
        // Still running: the window is open.
        EXPECT_FALSE(program.waitForFinished(500));
        program.kill();
        program.waitForFinished();
    }
}

// What the process rows cannot show: every option with its description,
// in the language asked for, in lines that fit a terminal.
TEST(CommandLineTest, HelpListsEveryOptionInTheUsersLanguage)
{
    struct HelpCase {
        const char *locale;
        std::vector<const char *> lines;
    };
    const HelpCase cases[] = {
        {"C.UTF-8",
         {"\n  -h, --help     display this help and exit\n",
          "\n      --version  output version information and exit\n",
          "\n      --choose   without FOLDER, first ask",
          "\n      --check    check the mod without", "\"FILE:LINE: error: ...\"",
          "\"FILE:LINE: warning: ...\"", "\nExit status:\n"}},
        {"ru_RU.UTF-8",
         {"\n  -h, --help     показать эту справку и выйти\n",
          "\n      --version  показать версию и выйти\n", "\n      --choose   без ПАПКИ",
          "\n      --check    проверить мод без окна", "«ФАЙЛ:СТРОКА: ошибка: ...»",
          "«ФАЙЛ:СТРОКА: предупреждение: ...»", "\nКоды возврата:\n"}},
    };
    const char *before = std::getenv("LC_ALL");
    const std::string saved = before ? before : "";
    for (const HelpCase &test : cases) {
        SCOPED_TRACE(test.locale);
        setenv("LC_ALL", test.locale, 1);
        LoadTranslation(KETTROW_TRANSLATIONS);
        const QString help = ParseCommandLine({"kettrow", "--help"}).output;
        for (const char *line : test.lines)
            EXPECT_TRUE(help.contains(QString::fromUtf8(line))) << line << "\n"
                                                                << help.toStdString();
        for (const QString &line : help.split(u'\n'))
            EXPECT_LE(line.size(), 80) << line.toStdString();
    }
    if (before)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    LoadTranslation(KETTROW_TRANSLATIONS);
}

} // namespace
