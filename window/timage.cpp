#include "timage.h"

#include <QPainter>

TImage::TImage(const QPoint &topLeft, const QPixmap &picture, const QString &toolTip,
               const QString &accessibleName)
    : Control(QRect(topLeft, QSize(Size, Size))), image(&picture), name(accessibleName)
{
    if (toolTip != accessibleName)
        otherTip = std::make_unique<QString>(toolTip);
}

void TImage::paint(QPainter &painter) const
{
    if (image->isNull())
        return;
    // A picture larger than the control is cut at its edges.
    painter.drawPixmap(geometry().topLeft(), *image,
                       QRect(0, 0, qMin(image->width(), Size), qMin(image->height(), Size)));
}
