#pragma once

#include <QPixmap>

#include "control.h"

// What the icons that show one picture under one name and tooltip share: the
// combination view's tens of thousands of icons show at most a few thousand.
struct ImageFace : ControlFace {
    const QPixmap *picture;
    QString name;
    // The tooltip, kept by the sheet with the faces, or null when it is the
    // name, as it is for most icons.
    const QString *otherTip;
};

// An icon's place: always 105 x 105, however large its picture. The picture
// is drawn at its natural size from the top-left corner; the rest of the
// square is transparent. The control points at its face: its owner keeps one
// of each and outlives it.
class TImage : public Control {
public:
    static constexpr int Size = 105;
    static constexpr ControlFace::Kind OwnKind = ControlFace::Kind::Image;

    TImage(const QPoint &topLeft, const ImageFace &face) : Control(topLeft.x(), topLeft.y(), face)
    {
    }

    QPixmap picture() const { return *face().picture; }
    QString toolTip() const { return face().otherTip ? *face().otherTip : face().name; }

    int width() const { return Size; }
    int height() const { return Size; }
    QString accessibleName() const { return face().name; }
    QAccessible::Role accessibleRole() const { return QAccessible::Graphic; }
    void paint(QPainter &painter) const;

private:
    const ImageFace &face() const { return *static_cast<const ImageFace *>(look); }
};
