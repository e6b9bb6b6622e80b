#pragma once

#include <memory>

#include <QPixmap>

#include "control.h"

// An icon's place: always 105 x 105, however large its picture. The picture,
// shared by every control that shows the same file, is drawn at its natural
// size from the top-left corner; the rest of the square is transparent. The
// control points at it: its owner keeps one of each picture and outlives it.
class TImage : public Control {
public:
    static constexpr int Size = 105;

    TImage(const QPoint &topLeft, const QPixmap &picture, const QString &toolTip,
           const QString &accessibleName);

    QPixmap picture() const { return *image; }
    QString toolTip() const { return otherTip ? *otherTip : name; }

    QString accessibleName() const override { return name; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void paint(QPainter &painter) const override;

private:
    const QPixmap *image;
    QString name;
    // The views' icons are named by their tooltips: a second text only when
    // the two differ, since tens of thousands of icons are made at start.
    std::unique_ptr<QString> otherTip;
};
