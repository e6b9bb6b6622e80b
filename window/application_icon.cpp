/*
 * Gives all windows the theme icon named by the desktop file name, unless one is already set.
 */
#include "application_icon.h"

#include <QGuiApplication>
#include <QIcon>

void TakeApplicationIcon()
{
    const QString entry = QGuiApplication::desktopFileName();
    if (!entry.isEmpty() && QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(QIcon::fromTheme(entry));
}
