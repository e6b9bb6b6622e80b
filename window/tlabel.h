#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>

#include "control.h"

// What the labels of one look share: a view has tens of thousands of labels
// but two or three looks, and a copy in each label is memory that start-up
// has to write.
struct LabelStyle {
    QFont font;
    QColor color;
    int ascent; // of the font
    int height; // of the font's line
    QFontMetrics metrics;
};

// What the labels that show one text in one look, with one tooltip, share: the
// combination view's tens of thousands of counts are a few dozen of these.
struct LabelFace : ControlFace {
    int width; // of the shown text
    const LabelStyle *style;
    // The text, or of a text longer than TLabel::MaxShownLength its start
    // and an ellipsis: all that is shown, and all that is kept.
    QString text;
    // A text only few faces have, kept by the sheet with the faces.
    const QString *tip; // the tooltip, or null for none

    const QString &shown() const { return text; }
};

// One line of text that sizes itself to that text. The text is drawn without
// a background, its baseline `ascent` pixels below the top.
class TLabel : public Control {
public:
    // Texts longer than this show, and keep, their start and an ellipsis;
    // no row of a real mod comes near it.
    static constexpr qsizetype MaxShownLength = 4096;
    static constexpr ControlFace::Kind OwnKind = ControlFace::Kind::Label;

    // The face is kept, not copied: its owner outlives the label.
    TLabel(const QPoint &topLeft, const LabelFace &face) : Control(topLeft.x(), topLeft.y(), face)
    {
    }

    QString text() const { return face().text; }
    QString shownText() const { return face().shown(); }
    QFont font() const { return face().style->font; }
    QColor color() const { return face().style->color; }
    QString toolTip() const { return face().tip ? *face().tip : QString(); }

    int width() const { return face().width; }
    int height() const { return face().style->height; }
    QString accessibleName() const { return face().shown(); }
    QAccessible::Role accessibleRole() const { return QAccessible::StaticText; }
    void paint(QPainter &painter) const;

private:
    friend class ControlSheet; // which gives a label a tooltip by another face
    const LabelFace &face() const { return *static_cast<const LabelFace *>(look); }
};
