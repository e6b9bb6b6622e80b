#pragma once

#include <QColor>
#include <QFont>

#include "control.h"

// What the labels of one look share: a view has tens of thousands of labels
// but two or three looks, and a copy in each label is memory that start-up
// has to write.
struct LabelStyle {
    QFont font;
    QColor color;
    int ascent; // of the font
    int height; // of the font's line
};

// What the labels that show one text in one look, with one tooltip, share: the
// combination view's tens of thousands of counts are a few dozen of these.
struct LabelFace {
    const LabelStyle *style;
    QString text;
    QString shown;   // the text, or its start when too long to show whole
    QString toolTip; // null for none
    int width;       // of the shown text
};

// One line of text that sizes itself to that text. The text is drawn without
// a background, its baseline `ascent` pixels below the top.
class TLabel : public Control {
public:
    // Texts longer than this show their start and an ellipsis; no row of a
    // real mod comes near it.
    static constexpr qsizetype MaxShownLength = 4096;

    // The face is kept, not copied: its owner outlives the label.
    TLabel(const QPoint &topLeft, const LabelFace &face)
        : Control(topLeft.x(), topLeft.y()), look(&face)
    {
    }

    QString text() const { return look->text; }
    QString shownText() const { return look->shown; }
    QFont font() const { return look->style->font; }
    QColor color() const { return look->style->color; }
    QString toolTip() const { return look->toolTip; }

    int width() const override { return look->width; }
    int height() const override { return look->style->height; }
    QString accessibleName() const override { return look->shown; }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    void paint(QPainter &painter) const override;

private:
    friend class ControlSheet; // which gives a label a tooltip by another face
    const LabelFace *look;
};
