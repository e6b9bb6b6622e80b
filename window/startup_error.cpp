#include "startup_error.h"

#include <QApplication>
#include <QMessageBox>

QString StartupErrorText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ShowStartupError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    StartupErrorText(message), QMessageBox::Ok);
    // Definition text may hold "<", which must not turn the box into markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
