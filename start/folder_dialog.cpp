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
#include "mod_paths.h"
#include "translation.h"

namespace {

// An empty folder is a fine place to start a mod, but more often a click
// one folder too high or too low: asked, not refused.
bool OpenWithoutSys(const QString &folder)
{
    const QString question =
        Translated("FolderDialog",
                   "The folder %1 holds no sys folder, so it is no mod folder. Open it anyway?")
            .arg(QDir::toNativeSeparators(folder));
    return QMessageBox::question(nullptr, QApplication::applicationName(), question,
                                 QMessageBox::Open | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Open;
}

} // namespace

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
    // Where the user started it: a terminal's folder, or the one a desktop
    // starts programs in.
    QString start = QDir::currentPath();
    for (;;) {
        const QString folder = QFileDialog::getExistingDirectory(
            nullptr, Translated("FolderDialog", "Choose the mod's folder"), start,
            QFileDialog::ShowDirsOnly);
        if (folder.isEmpty())
            return false;
        start = folder;
        const QString before = QDir::currentPath();
        const QString error = EnterFolder(folder);
        if (!error.isEmpty()) {
            QMessageBox::critical(nullptr, QApplication::applicationName(), error.trimmed());
            continue;
        }
        if (HasSysFolder() || OpenWithoutSys(folder))
            return true;
        QDir::setCurrent(before);
    }
}
