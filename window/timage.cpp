#include "timage.h"

#include <QPainter>

void TImage::paint(QPainter &painter) const
{
    const QPixmap &image = *face().picture;
    if (image.isNull())
        return;
    // A picture larger than the control is cut at its edges.
    painter.drawPixmap(QPoint(left(), top()), image,
                       QRect(0, 0, qMin(image.width(), Size), qMin(image.height(), Size)));
}
