#include "application_title.h"

#include <QGuiApplication>

#include "program_info.h"

QString ApplicationTitle(const QString &executablePath)
{
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

void NameApplication()
{
    // Only the name is set: the display name follows it, and setting that too
    // would make Qt append it to every window caption on X11.
    QGuiApplication::setApplicationName(ApplicationTitle(QCoreApplication::applicationFilePath()));
    // The installed launcher entry and icon (desktop/).
    QGuiApplication::setDesktopFileName(QString::fromUtf8(DesktopId));
}
