#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

class QPainter;

// A control placed on a ControlSheet: a light record, not a widget, so that a
// mod's tens of thousands of labels and icons cost little to create, keep and
// paint. The sheet owns it; its position and size are in the sheet's pixels.
// Its size comes from what it shows, which controls share: a record holds
// only its place and a pointer, so that the combination view's controls, the
// bulk of a large mod's start-up memory, stay small.
class Control {
public:
    Control(int left, int top) : x(left), y(top) {}
    virtual ~Control() = default;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QRect geometry() const { return QRect(x, y, width(), height()); }
    int left() const { return x; }
    int top() const { return y; }
    virtual int width() const = 0;
    virtual int height() const = 0;

    // What assistive technology is told about it.
    virtual QString accessibleName() const = 0;
    virtual QAccessible::Role accessibleRole() const = 0;

    // Draws the control at its place; the painter is the sheet's.
    virtual void paint(QPainter &painter) const = 0;

private:
    int x;
    int y;
};
