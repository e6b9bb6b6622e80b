#include <clocale>
#include <iostream>

#include <QApplication>

#include "application_icon.h"
#include "application_title.h"
#include "command_line.h"
#include "folder_dialog.h"
#include "main_window.h"
#include "mod_check.h"
#include "mod_paths.h"
#include "qt_picture_decoder.h"
#include "server_loop.h"
#include "translation.h"

int main(int argc, char *argv[])
{
    // System messages in the user's language. The arguments are decided
    // before any application object exists: help and the check need no display.
    std::setlocale(LC_ALL, "");
    LoadTranslation();
    const CommandLine command = ParseCommandLine(ArgumentList(argc, argv));
    if (command.mode == CommandLine::Mode::Exit)
        return PrintAndExit(command);
    if (command.mode == CommandLine::Mode::LanguageServer) {
        QtPictureDecoder pictures;
        return RunLanguageServer(pictures);
    }
    if (const int status = EnterModFolder(command); status != ExitSuccess)
        return status;
    const std::string folder = command.folder ? command.folder->toStdString() : std::string();
    if (command.mode == CommandLine::Mode::Check) {
        QtPictureDecoder pictures;
        return RunModCheck(folder, std::cout, std::cerr, pictures);
    }
    // An empty folder is a fine place to start a mod: said, and opened.
    if (command.folder && !HasSysFolder())
        std::cerr << NotModFolderLine(folder) << std::flush;

    int qtArgc = 1; // Qt sees no argument of the user's: each is decided above
    QApplication application(qtArgc, argv);
    NameApplication();
    if (command.choose) {
        TakeApplicationIcon();
        if (!ChooseModFolder())
            return ExitSuccess;
    }
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
