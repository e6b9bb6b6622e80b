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

namespace {

const QString Name = QString::fromUtf8(ProgramName);

QString Quoted(const QString &text)
{
    return u'«' + text + u'»';
}

QString UsageLine()
{
    return QStringLiteral("Использование: ") + Name + QStringLiteral(" [ПАРАМЕТР]... [ПАПКА]\n");
}

// An option as the help lists it: "-h, --help", or "    --version" when it
// has no one-letter name, so that the long names line up.
QString OptionNames(const QCommandLineOption &option)
{
    QString shortNames;
    QString longNames;
    for (const QString &name : option.names()) {
        if (name.size() == 1)
            shortNames += u'-' + name + QStringLiteral(", ");
        else
            longNames += (longNames.isEmpty() ? QString() : QStringLiteral(", ")) +
                         QStringLiteral("--") + name;
    }
    if (shortNames.isEmpty())
        shortNames = QString(4, u' ');
    return shortNames + longNames;
}

QString HelpText(const QList<QCommandLineOption> &options)
{
    QString text = UsageLine();
    text += QStringLiteral("Показывает предметы и комбинации мода Stranded II из ПАПКИ\n"
                           "(без неё \u2014 из текущей): файлы sys/items*.inf и "
                           "sys/combinations*.inf.\n\n");
    qsizetype width = 0;
    for (const QCommandLineOption &option : options)
        width = std::max(width, OptionNames(option).size());
    for (const QCommandLineOption &option : options)
        text += QStringLiteral("  ") + OptionNames(option).leftJustified(width + 2) +
                option.description() + u'\n';
    text += QStringLiteral("\nКоды возврата:\n"
                           "  0  окно закрыто или выбор папки отменён; с --check: ошибок нет\n"
                           "  1  с --check: найдены ошибки\n"
                           "  2  неверный параметр или папка, в которую нельзя войти\n");
    return text;
}

CommandLine UsageError(const QString &line)
{
    CommandLine command;
    command.mode = CommandLine::Mode::Exit;
    command.exitStatus = ExitUsage;
    command.errors = Name + QStringLiteral(": ") + line + u'\n' + UsageLine() +
                     QStringLiteral("Подробнее: ") + Name + QStringLiteral(" --help\n");
    return command;
}

// The parser's own error texts are English and would need an application
// object to be translated: say the same in the program's language.
CommandLine ParseError(const QCommandLineParser &parser, const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.first();
        return UsageError(
            QStringLiteral("неизвестный параметр ") +
            Quoted((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name));
    }
    // The only other error that options without values allow: "--help=x".
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QStringLiteral("--"))
            break;
        if (argument.startsWith(QStringLiteral("--")) && argument.contains(u'='))
            return UsageError(QStringLiteral("параметр ") +
                              Quoted(argument.left(argument.indexOf(u'='))) +
                              QStringLiteral(" не принимает значения"));
    }
    return UsageError(parser.errorText());
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("показать эту справку и выйти"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("показать версию и выйти"));
    const QCommandLineOption choose(
        QStringLiteral("choose"),
        QStringLiteral("без ПАПКИ сначала спросить папку мода в окне выбора папки"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("проверить мод без окна и вывести все ошибки"));
    const QList<QCommandLineOption> options{help, version, choose, check};

    QCommandLineParser parser;
    parser.addOptions(options);
    parser.addPositionalArgument(QStringLiteral("ПАПКА"), QStringLiteral("папка мода"),
                                 QStringLiteral("[ПАПКА]"));
    if (!parser.parse(arguments))
        return ParseError(parser, arguments);

    CommandLine command;
    if (parser.isSet(help) || parser.isSet(version)) {
        command.mode = CommandLine::Mode::Exit;
        command.exitStatus = ExitSuccess;
        command.output = parser.isSet(help)
                             ? HelpText(options)
                             : Name + u' ' + QString::fromUtf8(ProgramVersion) + u'\n';
        return command;
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1)
        return UsageError(QStringLiteral("лишний аргумент ") + Quoted(folders.at(1)) +
                          QStringLiteral(": папка мода может быть только одна"));
    if (!folders.isEmpty())
        command.folder = folders.first();
    if (parser.isSet(check))
        command.mode = CommandLine::Mode::Check;
    command.choose =
        command.mode == CommandLine::Mode::Window && folders.isEmpty() && parser.isSet(choose);
    return command;
}

QStringList ArgumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString EnterFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::chdir(path.constData()) == 0)
        return {};
    const int chdirError = errno;
    const QString prefix = Name + QStringLiteral(": ");
    struct stat status {};
    if (::stat(path.constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return prefix + QStringLiteral("нет папки ") + Quoted(folder) + u'\n';
    if (chdirError == ENOTDIR && !S_ISDIR(status.st_mode))
        return prefix + Quoted(folder) + QStringLiteral(" \u2014 не папка\n");
    return prefix + QStringLiteral("нельзя войти в папку ") + Quoted(folder) +
           QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(chdirError)) + u'\n';
}

int EnterModFolder(const CommandLine &command)
{
    if (!command.folder)
        return ExitSuccess;
    const QString error = EnterFolder(*command.folder);
    if (error.isEmpty())
        return ExitSuccess;
    std::fputs(error.toLocal8Bit().constData(), stderr);
    return ExitUsage;
}

int PrintAndExit(const CommandLine &command)
{
    std::fputs(command.output.toLocal8Bit().constData(), stdout);
    std::fputs(command.errors.toLocal8Bit().constData(), stderr);
    return command.exitStatus;
}
