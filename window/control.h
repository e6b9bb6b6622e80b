#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

class QPainter;

// What the controls that show the same share, beginning with which kind of
// control shows it.
struct ControlFace {
    enum class Kind : unsigned char { Label, Image };
    Kind kind;
};

// A control placed on a ControlSheet: a light record, not a widget, so that a
// mod's tens of thousands of labels and icons cost little to create, keep and
// paint. The sheet owns it; its position and size are in the sheet's pixels.
// Its size comes from what it shows, which controls share: a record holds
// only its place and a pointer, so that the combination view's controls, the
// bulk of a large mod's start-up memory, stay small. For the same reason it
// has no virtual functions: its face says which kind it is.
class Control {
public:
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QRect geometry() const { return QRect(x, y, width(), height()); }
    int left() const { return x; }
    int top() const { return y; }
    int width() const;
    int height() const;

    ControlFace::Kind kind() const { return look->kind; }
    // The control as a TLabel or TImage, or null when it is the other kind.
    template <typename Kind> const Kind *as() const
    {
        return kind() == Kind::OwnKind ? static_cast<const Kind *>(this) : nullptr;
    }
    template <typename Kind> Kind *as()
    {
        return kind() == Kind::OwnKind ? static_cast<Kind *>(this) : nullptr;
    }

    // What assistive technology is told about it.
    QString accessibleName() const;
    QAccessible::Role accessibleRole() const;

    // Draws the control at its place; the painter is the sheet's.
    void paint(QPainter &painter) const;

protected:
    Control(int left, int top, const ControlFace &face) : look(&face), x(left), y(top) {}
    // Nothing to free: a sheet lets its controls go with their memory.
    ~Control() = default;

    const ControlFace *look;

private:
    int x;
    int y;
};
