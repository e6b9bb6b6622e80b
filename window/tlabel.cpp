/*
 * Draws the label's text in its style's font and colour, baseline ascent below top.
 */
#include "tlabel.h"

#include <QPainter>

void TLabel::paint(QPainter &painter) const
{
    painter.setFont(face().style->font);
    painter.setPen(face().style->color);
    painter.drawText(QPoint(left(), top() + face().style->ascent), face().shown());
}
