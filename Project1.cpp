#include <QApplication>
#include <QIcon>

#include "application_title.h"
#include "main_window.h"

int main(int argc, char *argv[])
{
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
