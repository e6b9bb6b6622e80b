#include "tlabel.h"

#include <QPainter>

TLabel::TLabel(const QRect &geometry, const LabelStyle &style, const QString &text,
               const QString &shownText)
    : Control(geometry), caption(text), look(&style)
{
    if (shownText != text)
        cutText = std::make_unique<QString>(shownText);
}

void TLabel::paint(QPainter &painter) const
{
    painter.setFont(look->font);
    painter.setPen(look->color);
    painter.drawText(QPoint(left(), top() + look->ascent), shown());
}
