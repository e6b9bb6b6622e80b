#include "folder_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>

#include "command_line.h"

bool ChooseModFolder()
{
    // Qt's own dialog, shown where the desktop offers none, speaks the
    // user's language only with Qt's translations. They are loaded for the
    // dialog alone: the window's boxes stay exactly as they are.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    // Every file dialog keeps its history and view in the user's settings
    // when it closes; kettrow writes no file. A settings folder that cannot
    // be made, even by root, leaves the dialog without history and the home
    // folder untouched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStringLiteral("/dev/null/kettrow-keeps-no-settings"));
    QString start = QDir::homePath();
    for (;;) {
        const QString folder = QFileDialog::getExistingDirectory(
            nullptr, QStringLiteral("Выберите папку мода"), start, QFileDialog::ShowDirsOnly);
        if (folder.isEmpty())
            return false;
        const QString error = EnterFolder(folder);
        if (error.isEmpty())
            return true;
        QMessageBox::critical(nullptr, QApplication::applicationName(), error.trimmed());
        start = folder;
    }
}
