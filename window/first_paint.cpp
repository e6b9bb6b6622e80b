/*
 * Installs a one-shot event filter on the widget. On the widget's first paint event, the filter
 * removes itself, queues `then` on a zero timer, and schedules its own deletion.
 */
#include "first_paint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget *widget, QObject *context, std::function<void()> then)
        : QObject(context), then(std::move(then))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The timer's receiver is the context, so the call is dropped if the context is
            // destroyed first.
            QTimer::singleShot(0, parent(), std::move(then));
            deleteLater();
        }
        // The paint event is not consumed, so the widget still paints normally.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then;
};

} // namespace

void CallAfterFirstPaint(QWidget *widget, QObject *context, std::function<void()> then)
{
    new FirstPaintWatch(widget, context, std::move(then));
}
