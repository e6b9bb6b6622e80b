/*
 * Asks for a folder until EnterFolder accepts one. On each error it shows the message and reopens
 * the dialog at the rejected folder.
 */
#include "folder_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "command_line.h"

bool ChooseModFolder() {
    QString start = QDir::homePath();
    for (;;) {
        const QString folder = QFileDialog::getExistingDirectory(
            nullptr, QStringLiteral("Выберите папку мода"), start, QFileDialog::ShowDirsOnly);
        // An empty result means the dialog was cancelled, which is the only way to return false.
        if (folder.isEmpty())
            return false;
        const QString error = EnterFolder(folder);
        if (error.isEmpty())
            return true;
        QMessageBox::critical(nullptr, QApplication::applicationName(), error.trimmed());
        start = folder;
    }
}
