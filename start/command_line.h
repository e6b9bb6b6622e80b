#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// What the program's arguments ask for. Deciding it prints, enters and shows
// nothing and needs no application object, so that a mode without a window
// never needs a display.
struct CommandLine {
    // Every mode but Window runs before the application object exists, so
    // needs no display; a new one is an option that sets it, and a branch
    // in the program's start before the window.
    enum class Mode {
        Window,         // open the window on the mod in `folder`
        Exit,           // print `output` and `errors`, then end with `exitStatus`
        Check,          // report every problem of the mod in `folder`, no window
        LanguageServer, // answer an editor over standard input and output
    };
    Mode mode = Mode::Window;
    // The mod folder as given, relative to the working directory; none for
    // the working directory itself.
    std::optional<QString> folder;
    // Ask for the folder with the platform's folder dialog first; set only
    // when no folder was given and no check asked for.
    bool choose = false;
    int exitStatus = 0;
    QString output; // for standard output
    QString errors; // for standard error
};

// Exit statuses besides the window's own 0.
constexpr int ExitSuccess = 0;
constexpr int ExitUsage = 2; // a bad argument, or a folder that cannot be entered

// Decides, by GNU conventions: options before or after FOLDER, "--" ends the
// options, "-h" and "--help", "--version". `arguments` begins with the
// program's path, as argv does. Help and version go to standard output with
// status 0; an unknown option or a second FOLDER gives a line that names it
// and the usage on standard error, with status 2.
CommandLine ParseCommandLine(const QStringList &arguments);

// argv as text, the same way the application object would decode it.
QStringList ArgumentList(int argc, char *argv[]);

// Makes `folder` the working directory, so that the mod is read exactly as
// if the program had been started there. Returns "" when it has, or else one
// line in the user's language, ending in a line break, that names the folder
// and says why not.
QString EnterFolder(const QString &folder);

// Enters the decision's folder, if it names one, with EnterFolder; prints
// its error and returns ExitUsage when it cannot, else ExitSuccess.
int EnterModFolder(const CommandLine &command);

// Prints the decision's texts and returns its exit status.
int PrintAndExit(const CommandLine &command);
