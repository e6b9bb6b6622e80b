/*
 * Parses the console program's arguments into a ConsoleCommand and enters the mod's folder,
 * writing its texts through UserText and FormatText. ParseConsoleCommand walks the arguments once,
 * setting flags and collecting folders, and returns a usage error at the first bad option. Only
 * after the walk does it choose among help or version output, the language server and the check.
 * kettrow's main calls EnterFolderLine only when a folder was given, and prints its line on
 * failure.
 */
#include "windows_command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "program_info.h"
#include "texts.h"

namespace {

// Every error message and the usage line begin with this name.
const std::string Name = ProgramName;

std::string Quoted(const std::string &text)
{
    return FormatText(UserText("CommandLine", "'%1'"), {text});
}

std::string UsageLine()
{
    return FormatText(UserText("CommandLine", "Usage: %1 [OPTION]... [FOLDER]"), {Name}) + '\n';
}

struct Option {
    const char *names; // as the help lists them
    std::string description;
};

// Laid out as the Linux program's help is (QCommandLineParser's names,
// padded to the longest and two spaces).
std::string HelpText()
{
    // The long options are indented four spaces so that they line up after "-h, ".
    const std::vector<Option> options{
        {"-h, --help", UserText("CommandLine", "display this help and exit")},
        {"    --version", UserText("CommandLine", "output version information and exit")},
        {"    --check",
         UserText("CommandLine", "check the mod without a window and list every problem")},
        {"    --lsp",
         UserText("CommandLine", "a language server for editors, on standard input and output")},
        {"    --stdio", UserText("CommandLine", "with --lsp: the channel (the only one)")},
    };
    std::string text = UsageLine();
    text += UserText("WindowsCommandLine",
                     "Checks the Stranded II mod in FOLDER (without it, in the working\n"
                     "directory): the files sys/items*.inf and sys/combinations*.inf. The\n"
                     "Windows program has no window: --check or --lsp is needed.\n\n");
    // The width is the longest name, 13 for "    --version". Each name is padded to 15 and follows
    // two spaces, so every description starts in column 17.
    size_t width = 0;
    for (const Option &option : options)
        width = std::max(width, std::strlen(option.names));
    for (const Option &option : options) {
        std::string names = option.names;
        names.resize(width + 2, ' ');
        text += "  " + names + option.description + '\n';
    }
    text += UserText("WindowsCommandLine",
                     "\nWith --check, each problem is a line \"FILE:LINE: error: ...\" for what\n"
                     "the Linux program's window reports in its box, \"FILE:LINE: warning: ...\"\n"
                     "for the rest.\n"
                     "\nExit status:\n"
                     "  0  with --check: nothing found\n"
                     "  1  with --check: problems found\n"
                     "  2  a bad option, or a folder that cannot be entered\n"
                     "With --lsp: 0 when the editor ended it with shutdown and exit, else 1.\n");
    return text;
}

// Every usage error ends with status 2 and puts the reason, the usage line and a pointer to --help
// on standard error.
ConsoleCommand UsageError(const std::string &line)
{
    ConsoleCommand command;
    command.exitStatus = 2;
    command.errors =
        Name + ": " + line + '\n' + UsageLine() +
        FormatText(UserText("CommandLine", "Try '%1 --help' for more information."), {Name}) + '\n';
    return command;
}

} // namespace

ConsoleCommand ParseConsoleCommand(const std::vector<std::string> &arguments)
{
    bool help = false, version = false, check = false, lsp = false, stdio = false;
    std::vector<std::string> folders;
    // Cleared by "--": every later argument, even one starting with '-', is taken as a folder.
    bool options = true;
    // Index 0 is the program's path.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && argument.starts_with("--") &&
                   argument.find('=') != std::string::npos &&
                   (argument.starts_with("--help=") || argument.starts_with("--version=") ||
                    argument.starts_with("--check=") || argument.starts_with("--lsp=") ||
                    argument.starts_with("--stdio="))) {
            // A known option given a value, as "--check=yes", is refused by its name before the
            // '=', giving "option '--check' takes no value". An unknown one with '=' falls through
            // to the unknown-option branch.
            return UsageError(FormatText(UserText("CommandLine", "option %1 takes no value"),
                                         {Quoted(argument.substr(0, argument.find('=')))}));
        } else if (options && (argument == "-h" || argument == "--help")) {
            help = true;
        } else if (options && argument == "--version") {
            version = true;
        } else if (options && argument == "--check") {
            check = true;
        } else if (options && argument == "--lsp") {
            lsp = true;
        } else if (options && argument == "--stdio") {
            stdio = true;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            // As Qt's parser names it: a bundle of short options by its first letter.
            const std::string name = argument.starts_with("--")
                                         ? argument.substr(0, argument.find('='))
                                         : argument.substr(0, 2);
            // For "-xyz" the name is "-x", and for "--foo=1" it is "--foo". A lone "-" is taken as
            // a folder.
            return UsageError(
                FormatText(UserText("CommandLine", "unknown option %1"), {Quoted(name)}));
        } else {
            folders.push_back(argument);
        }
    }
    ConsoleCommand command;
    // Help and version win over every later check, and help wins over version. A bad option has
    // already returned by this point.
    if (help || version) {
        command.output = help ? HelpText() : Name + ' ' + ProgramVersion + '\n';
        return command;
    }
    // Only the second folder is named; any after it go unmentioned.
    if (folders.size() > 1)
        return UsageError(
            FormatText(UserText("CommandLine", "extra argument %1: a mod has one folder only"),
                       {Quoted(folders[1])}));
    if (!folders.empty())
        command.folder = folders.front();
    // --stdio alone is an error, and with --lsp it changes nothing.
    if (stdio && !lsp)
        return UsageError(FormatText(UserText("CommandLine", "option %1 goes with %2"),
                                     {Quoted("--stdio"), Quoted("--lsp")}));
    if (lsp) {
        // The server takes neither a folder nor --check.
        if (!folders.empty() || check)
            return UsageError(FormatText(
                UserText("CommandLine", "option %1 takes no other argument"), {Quoted("--lsp")}));
        command.mode = ConsoleCommand::Mode::LanguageServer;
        return command;
    }
    // With no mode chosen, the Windows program has no window to fall back on.
    if (!check)
        return UsageError(UserText("WindowsCommandLine",
                                   "the Windows program has no window: use --check or --lsp"));
    command.mode = ConsoleCommand::Mode::Check;
    return command;
}

std::string EnterFolderLine(const std::string &folder)
{
    if (chdir(folder.c_str()) == 0)
        return {};
    // Kept before stat, which may overwrite errno, so that the last message reports chdir's own
    // failure.
    const int chdirError = errno;
    const std::string prefix = Name + ": ";
    struct stat status {};
    // A missing path, or one running through a non-folder, is reported as no folder.
    if (stat(folder.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return prefix + FormatText(UserText("CommandLine", "no folder %1"), {Quoted(folder)}) +
               '\n';
    if (!S_ISDIR(status.st_mode))
        return prefix +
               FormatText(UserText("CommandLine", "%1 is not a folder"), {Quoted(folder)}) + '\n';
    // A folder that exists but could not be entered reports the text of chdir's saved error.
    return prefix +
           FormatText(UserText("CommandLine", "cannot enter the folder %1: %2"),
                      {Quoted(folder), std::strerror(chdirError)}) +
           '\n';
}
