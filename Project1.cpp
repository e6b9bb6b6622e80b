#include <clocale>
#include <iostream>
#include <string_view>

#include <QApplication>
#include <QIcon>

#include "application_title.h"
#include "main_window.h"
#include "mod_check.h"

int main(int argc, char *argv[])
{
    // "--check [FOLDER]": a report on standard output, no window, no display.
    if (argc >= 2 && argc <= 3 && std::string_view(argv[1]) == "--check") {
        std::setlocale(LC_ALL, "");
        return RunModCheck(argc == 3 ? argv[2] : ".", std::cout, std::cerr);
    }

    QApplication application(argc, argv);
    // Only the name is set: the display name follows it, and setting that too
    // would make Qt append it to every window caption on X11.
    QApplication::setApplicationName(ApplicationTitle(QApplication::applicationFilePath()));
    // The installed launcher entry and icon (desktop/).
    QApplication::setDesktopFileName(QStringLiteral("kettrow"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kettrow")));

    TForm1 form;
    form.show();
    return application.exec();
}
