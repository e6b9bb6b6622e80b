#include "about_box.h"

#include <QEvent>
#include <QLayout>

AboutBox::AboutBox(const QString &title, const QString &text, QWidget *parent)
    : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent)
{
    setTextFormat(Qt::PlainText);
}

void AboutBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event); // sizes the box, turning wrapping on if wide
    QWidget *label = findChild<QWidget *>(QStringLiteral("qt_msgbox_label"));
    if (!label || !label->property("wordWrap").toBool())
        return;
    label->setProperty("wordWrap", false);
    layout()->activate();
    const int width = layout()->totalMinimumSize().width();
    setFixedSize(width, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                      : layout()->totalMinimumSize().height());
}

// QMessageBox sizes itself again on every layout request, which would turn
// wrapping back on; the layout still does its work.
bool AboutBox::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        return QDialog::event(event);
    return QMessageBox::event(event);
}
