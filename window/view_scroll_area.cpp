#include "view_scroll_area.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

ViewScrollArea::ViewScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ViewScrollArea::keyPressEvent(QKeyEvent *event)
{
    showFocusCue();
    // The scroll area scrolls by arrows and pages itself; Home and End, with
    // or without Ctrl, go to the first and the last row.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
        QScrollBar *bar = verticalScrollBar();
        bar->setValue(event->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
        return;
    }
    // Ctrl changes nothing for the other scrolling keys.
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text(),
                            event->isAutoRepeat(), ushort(event->count()));
            QScrollArea::keyPressEvent(&plain);
            event->setAccepted(plain.isAccepted());
            return;
        }
        default:
            break;
        }
    }
    QScrollArea::keyPressEvent(event);
}

void ViewScrollArea::focusInEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        showFocusCue();
    QScrollArea::focusInEvent(event);
    update();
    emit focusCueChanged();
}

void ViewScrollArea::focusOutEvent(QFocusEvent *event)
{
    QScrollArea::focusOutEvent(event);
    update();
    emit focusCueChanged();
}

void ViewScrollArea::showFocusCue()
{
    if (cueShown)
        return;
    cueShown = true;
    update();
    emit focusCueChanged();
}

// A scroll area's own paint events, which draw its frame, come here; its
// paintEvent() paints the viewport.
bool ViewScrollArea::event(QEvent *event)
{
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::Paint)
        paintFocusCue();
    return handled;
}

void ViewScrollArea::paintFocusCue()
{
    if (!cueShown || !hasFocus() || frameWidth() < 1)
        return;
    // The frame around the viewport, in the colour of a selection.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    for (int inset = 0; inset < frameWidth(); ++inset)
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}
