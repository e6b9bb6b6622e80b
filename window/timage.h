#pragma once

#include <QPixmap>

#include "control.h"

// What the icons that show one picture under one name and tooltip share: the
// combination view's tens of thousands of icons show at most a few thousand.
struct ImageFace {
    const QPixmap *picture;
    QString toolTip;
    QString name;
};

// An icon's place: always 105 x 105, however large its picture. The picture
// is drawn at its natural size from the top-left corner; the rest of the
// square is transparent. The control points at its face: its owner keeps one
// of each and outlives it.
class TImage : public Control {
public:
    static constexpr int Size = 105;

    TImage(const QPoint &topLeft, const ImageFace &face)
        : Control(topLeft.x(), topLeft.y()), look(&face)
    {
    }

    QPixmap picture() const { return *look->picture; }
    QString toolTip() const { return look->toolTip; }

    int width() const override { return Size; }
    int height() const override { return Size; }
    QString accessibleName() const override { return look->name; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void paint(QPainter &painter) const override;

private:
    const ImageFace *look;
};
