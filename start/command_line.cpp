/*
 * Turns the program's arguments into a CommandLine that says how to run: the window, a check, a
 * language server, or an exit with text to print. ParseCommandLine declares the options and lets
 * QCommandLineParser parse them. Any failure is mapped through ParseError to a usage error in the
 * program's own translated words. Help and version are handled before any other option is weighed.
 * EnterModFolder and PrintAndExit then act on the result, writing messages in the local encoding
 * and returning the exit status.
 */
#include "command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include "program_info.h"
#include "translation.h"

namespace {

// The program's name prefixes every error line, the usage line and the version line.
const QString Name = QString::fromUtf8(ProgramName);

QString Quoted(const QString &text)
{
    return Translated("CommandLine", "'%1'").arg(text);
}

QString UsageLine()
{
    return Translated("CommandLine", "Usage: %1 [OPTION]... [FOLDER]").arg(Name) + u'\n';
}

// An option as the help lists it: "-h, --help", or "    --version" when it
// has no one-letter name, so that the long names line up.
QString OptionNames(const QCommandLineOption &option)
{
    // One-letter names come first, each followed by ", ". Long names are joined with ", " and each
    // gets "--".
    QString shortNames;
    QString longNames;
    for (const QString &name : option.names()) {
        if (name.size() == 1)
            shortNames += u'-' + name + QStringLiteral(", ");
        else
            longNames += (longNames.isEmpty() ? QString() : QStringLiteral(", ")) +
                         QStringLiteral("--") + name;
    }
    // "-h, " is four characters, so four spaces keep "    --version" aligned under "-h, --help".
    if (shortNames.isEmpty())
        shortNames = QString(4, u' ');
    return shortNames + longNames;
}

QString HelpText(const QList<QCommandLineOption> &options)
{
    QString text = UsageLine();
    text += Translated("CommandLine",
                       "Shows the items and combinations of the Stranded II mod in FOLDER\n"
                       "(without it, in the working directory): the files sys/items*.inf and\n"
                       "sys/combinations*.inf.\n\n");
    // The widest name column, found first so that leftJustified(width + 2) starts every
    // description in one column two spaces past it.
    qsizetype width = 0;
    for (const QCommandLineOption &option : options)
        width = std::max(width, OptionNames(option).size());
    for (const QCommandLineOption &option : options)
        text += QStringLiteral("  ") + OptionNames(option).leftJustified(width + 2) +
                option.description() + u'\n';
    text += Translated("CommandLine",
                       "\nWith --check, each problem is a line \"FILE:LINE: error: ...\" for what\n"
                       "the window reports in its box, \"FILE:LINE: warning: ...\" for the rest.\n"
                       "\nExit status:\n"
                       "  0  the window was closed or the folder dialog cancelled;\n"
                       "     with --check: nothing found\n"
                       "  1  with --check: problems found\n"
                       "  2  a bad option, or a folder that cannot be entered\n"
                       "With --lsp: 0 when the editor ended it with shutdown and exit, else 1.\n");
    return text;
}

// The text goes to errors, for standard error, with status ExitUsage. It is the offending line,
// then the usage line, then a pointer to --help.
CommandLine UsageError(const QString &line)
{
    CommandLine command;
    command.mode = CommandLine::Mode::Exit;
    command.exitStatus = ExitUsage;
    command.errors = Name + QStringLiteral(": ") + line + u'\n' + UsageLine() +
                     Translated("CommandLine", "Try '%1 --help' for more information.").arg(Name) +
                     u'\n';
    return command;
}

// The parser's own error texts are English and would need an application
// object to be translated: say the same in the program's language.
CommandLine ParseError(const QCommandLineParser &parser, const QStringList &arguments)
{
    // Only the first unknown option is reported. A one-letter name is shown as '-x', a longer one
    // as '--name'.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.first();
        return UsageError(
            Translated("CommandLine", "unknown option %1")
                .arg(Quoted((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                            name)));
    }
    // The only other error that options without values allow: "--help=x".
    for (const QString &argument : arguments.mid(1)) {
        // Arguments after "--" are positional, so an "=" in them is no option value. The loop
        // skips argv[0] through mid(1).
        if (argument == QStringLiteral("--"))
            break;
        if (argument.startsWith(QStringLiteral("--")) && argument.contains(u'='))
            return UsageError(Translated("CommandLine", "option %1 takes no value")
                                  .arg(Quoted(argument.left(argument.indexOf(u'=')))));
    }
    // Any other failure falls back to Qt's own, untranslated text.
    return UsageError(parser.errorText());
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  Translated("CommandLine", "display this help and exit"));
    const QCommandLineOption version(
        QStringLiteral("version"),
        Translated("CommandLine", "output version information and exit"));
    const QCommandLineOption choose(
        QStringLiteral("choose"),
        Translated("CommandLine", "without FOLDER, first ask for the mod's folder in a dialog"));
    const QCommandLineOption check(
        QStringLiteral("check"),
        Translated("CommandLine", "check the mod without a window and list every problem"));
    const QCommandLineOption lsp(
        QStringLiteral("lsp"),
        Translated("CommandLine", "a language server for editors, on standard input and output"));
    // Some editors' clients add it to say which channel they use.
    const QCommandLineOption stdio(
        QStringLiteral("stdio"),
        Translated("CommandLine", "with --lsp: the channel (the only one)"));
    const QList<QCommandLineOption> options{help, version, choose, check, lsp, stdio};

    QCommandLineParser parser;
    parser.addOptions(options);
    parser.addPositionalArgument(Translated("CommandLine", "FOLDER"),
                                 Translated("CommandLine", "the mod's folder"),
                                 Translated("CommandLine", "[FOLDER]"));
    // parse rather than process, so a bad option returns a CommandLine instead of letting Qt print
    // and end the process.
    if (!parser.parse(arguments))
        return ParseError(parser, arguments);

    CommandLine command;
    // With both --help and --version given, help wins.
    if (parser.isSet(help) || parser.isSet(version)) {
        command.mode = CommandLine::Mode::Exit;
        command.exitStatus = ExitSuccess;
        command.output = parser.isSet(help)
                             ? HelpText(options)
                             : Name + u' ' + QString::fromUtf8(ProgramVersion) + u'\n';
        return command;
    }
    const QStringList folders = parser.positionalArguments();
    // A second positional argument is an error that names it; later ones go unmentioned.
    if (folders.size() > 1)
        return UsageError(Translated("CommandLine", "extra argument %1: a mod has one folder only")
                              .arg(Quoted(folders.at(1))));
    if (!folders.isEmpty())
        command.folder = folders.first();
    // --stdio alone is refused even though it changes nothing, so that it is never mistaken for a
    // mode.
    if (parser.isSet(stdio) && !parser.isSet(lsp))
        return UsageError(
            Translated("CommandLine", "option %1 goes with %2")
                .arg(Quoted(QStringLiteral("--stdio")), Quoted(QStringLiteral("--lsp"))));
    // --lsp is handled before --check, so combining the two is refused rather than picking one.
    if (parser.isSet(lsp)) {
        // The editor says which folders are mods, in the protocol.
        if (!folders.isEmpty() || parser.isSet(check) || parser.isSet(choose))
            return UsageError(Translated("CommandLine", "option %1 takes no other argument")
                                  .arg(Quoted(QStringLiteral("--lsp"))));
        command.mode = CommandLine::Mode::LanguageServer;
        return command;
    }
    if (parser.isSet(check))
        command.mode = CommandLine::Mode::Check;
    // --choose applies only in window mode with no folder given. With --check or a folder it is
    // silently ignored.
    command.choose =
        command.mode == CommandLine::Mode::Window && folders.isEmpty() && parser.isSet(choose);
    return command;
}

QStringList ArgumentList(int argc, char *argv[])
{
    QStringList arguments;
    // argv[0] is kept because the parser treats the first entry as the program and skips it.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString EnterFolder(const QString &folder)
{
    // Back to the local 8-bit bytes that the system calls expect.
    const QByteArray path = QFile::encodeName(folder);
    if (::chdir(path.constData()) == 0)
        return {};
    // Saved because the stat call below overwrites errno.
    const int chdirError = errno;
    const QString prefix = Name + QStringLiteral(": ");
    struct stat status {};
    // A missing path or a missing folder along it, e.g. "a/b" where "a" is a file, reads as "no
    // folder".
    if (::stat(path.constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return prefix + Translated("CommandLine", "no folder %1").arg(Quoted(folder)) + u'\n';
    // The path exists but is a file or some other non-folder.
    if (chdirError == ENOTDIR && !S_ISDIR(status.st_mode))
        return prefix + Translated("CommandLine", "%1 is not a folder").arg(Quoted(folder)) + u'\n';
    // Anything else, such as a permission refusal, reports the system's text for the chdir error.
    return prefix +
           Translated("CommandLine", "cannot enter the folder %1: %2")
               .arg(Quoted(folder), QString::fromLocal8Bit(std::strerror(chdirError))) +
           u'\n';
}

int EnterModFolder(const CommandLine &command)
{
    // Without a folder the working directory is the mod's folder, as the help says.
    if (!command.folder)
        return ExitSuccess;
    // An empty message means chdir succeeded.
    const QString error = EnterFolder(*command.folder);
    if (error.isEmpty())
        return ExitSuccess;
    std::fputs(error.toLocal8Bit().constData(), stderr);
    return ExitUsage;
}

// Help and version fill only output, and usage errors fill only errors. Writing both is harmless
// because an empty string prints nothing.
int PrintAndExit(const CommandLine &command)
{
    std::fputs(command.output.toLocal8Bit().constData(), stdout);
    std::fputs(command.errors.toLocal8Bit().constData(), stderr);
    return command.exitStatus;
}
