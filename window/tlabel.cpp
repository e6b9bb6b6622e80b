#include "tlabel.h"

#include <QPainter>

TLabel::TLabel(const QRect &geometry, int ascent, const QString &text, const QString &shownText,
               const QFont &font, const QColor &color)
    : Control(geometry), caption(text), shown(shownText), typeface(font), ink(color), ascent(ascent)
{
}

void TLabel::paint(QPainter &painter) const
{
    painter.setFont(typeface);
    painter.setPen(ink);
    painter.drawText(QPoint(left(), top() + ascent), shown);
}
