#include <clocale>
#include <cstdio>
#include <iostream>

#include <QApplication>
#include <QIcon>

#include "application_title.h"
#include "command_line.h"
#include "folder_dialog.h"
#include "main_window.h"
#include "mod_check.h"
#include "program_info.h"

int main(int argc, char *argv[])
{
    // System messages in the user's language, as the application object
    // would set it; the arguments are decided before it exists, so that
    // printing help needs no display.
    std::setlocale(LC_ALL, "");
    const CommandLine command = ParseCommandLine(ArgumentList(argc, argv));
    if (command.mode == CommandLine::Mode::Exit)
        return PrintAndExit(command);
    if (command.folder) {
        const QString error = EnterFolder(*command.folder);
        if (!error.isEmpty()) {
            std::fputs(error.toLocal8Bit().constData(), stderr);
            return ExitUsage;
        }
    }
    if (command.mode == CommandLine::Mode::Check)
        return RunModCheck(".", std::cout, std::cerr);

    // Qt sees no argument of the user's: each has been decided above.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    // Only the name is set: the display name follows it, and setting that too
    // would make Qt append it to every window caption on X11.
    QApplication::setApplicationName(ApplicationTitle(QApplication::applicationFilePath()));
    // The installed launcher entry and icon (desktop/).
    QApplication::setDesktopFileName(QString::fromUtf8(DesktopId));
    QApplication::setWindowIcon(QIcon::fromTheme(QString::fromUtf8(DesktopId)));
    if (command.choose && !ChooseModFolder())
        return ExitSuccess;

    TForm1 form;
    form.show();
    return application.exec();
}
