#pragma once

#include <QColor>
#include <QFont>

#include "control.h"

// One line of text that sizes itself to that text. The text is drawn without
// a background, its baseline `ascent` pixels below the top.
class TLabel : public Control {
public:
    TLabel(const QRect &geometry, int ascent, const QString &text, const QFont &font,
           const QColor &color);

    QString text() const { return caption; }
    QFont font() const { return typeface; }
    QColor color() const { return ink; }

    QString accessibleName() const override { return caption; }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    void paint(QPainter &painter) const override;

private:
    QString caption;
    QFont typeface;
    QColor ink;
    int ascent;
};
