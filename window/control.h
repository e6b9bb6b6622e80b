#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

class QPainter;

// A control placed on a ControlSheet: a light record, not a widget, so that a
// mod's tens of thousands of labels and icons cost little to create, keep and
// paint. The sheet owns it; its position and size are in the sheet's pixels.
class Control {
public:
    explicit Control(const QRect &geometry) : bounds(geometry) {}
    virtual ~Control() = default;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QRect geometry() const { return bounds; }
    int left() const { return bounds.left(); }
    int top() const { return bounds.top(); }
    int width() const { return bounds.width(); }
    int height() const { return bounds.height(); }

    // What assistive technology is told about it.
    virtual QString accessibleName() const = 0;
    virtual QAccessible::Role accessibleRole() const = 0;

    // Draws the control at its place; the painter is the sheet's.
    virtual void paint(QPainter &painter) const = 0;

private:
    QRect bounds;
};
