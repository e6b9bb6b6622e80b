#pragma once

#include <QColor>
#include <QFont>

#include "control.h"

// One line of text that sizes itself to that text. The text is drawn without
// a background, its baseline `ascent` pixels below the top.
class TLabel : public Control {
public:
    // Texts longer than this show their start and an ellipsis; no row of a
    // real mod comes near it.
    static constexpr qsizetype MaxShownLength = 4096;

    TLabel(const QRect &geometry, int ascent, const QString &text, const QString &shownText,
           const QFont &font, const QColor &color);

    QString text() const { return caption; }
    QString shownText() const { return shown; }
    QFont font() const { return typeface; }
    QColor color() const { return ink; }

    QString accessibleName() const override { return shown; }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    void paint(QPainter &painter) const override;

private:
    QString caption;
    QString shown;
    QFont typeface;
    QColor ink;
    int ascent;
};
