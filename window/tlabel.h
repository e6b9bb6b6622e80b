#pragma once

#include <memory>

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
};

// One line of text that sizes itself to that text. The text is drawn without
// a background, its baseline `ascent` pixels below the top.
class TLabel : public Control {
public:
    // Texts longer than this show their start and an ellipsis; no row of a
    // real mod comes near it.
    static constexpr qsizetype MaxShownLength = 4096;

    // The style is kept, not copied: its owner outlives the label.
    TLabel(const QRect &geometry, const LabelStyle &style, const QString &text,
           const QString &shownText);

    QString text() const { return caption; }
    QString shownText() const { return shown(); }
    QFont font() const { return look->font; }
    QColor color() const { return look->color; }

    QString accessibleName() const override { return shown(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    void paint(QPainter &painter) const override;

private:
    const QString &shown() const { return cutText ? *cutText : caption; }

    QString caption;
    std::unique_ptr<QString> cutText; // only when the text is too long to show whole
    const LabelStyle *look;
};
