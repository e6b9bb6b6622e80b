#include "tlabel.h"

#include <QPainter>

void TLabel::paint(QPainter &painter) const
{
    painter.setFont(look->style->font);
    painter.setPen(look->style->color);
    painter.drawText(QPoint(left(), top() + look->style->ascent), look->shown);
}
