/*
 * Dispatches a Control's size, accessibility and painting to TLabel or TImage according to its
 * face's kind, using static casts instead of virtual calls. Anything that is not a label is taken
 * as an image.
 */
#include "control.h"

#include "timage.h"
#include "tlabel.h"

int Control::width() const
{
    // The downcast is valid only while the face's kind matches the object actually built in the
    // slot.
    return kind() == ControlFace::Kind::Label ? static_cast<const TLabel *>(this)->width()
                                              : static_cast<const TImage *>(this)->width();
}

int Control::height() const
{
    return kind() == ControlFace::Kind::Label ? static_cast<const TLabel *>(this)->height()
                                              : static_cast<const TImage *>(this)->height();
}

QString Control::accessibleName() const
{
    return kind() == ControlFace::Kind::Label ? static_cast<const TLabel *>(this)->accessibleName()
                                              : static_cast<const TImage *>(this)->accessibleName();
}

QAccessible::Role Control::accessibleRole() const
{
    return kind() == ControlFace::Kind::Label ? static_cast<const TLabel *>(this)->accessibleRole()
                                              : static_cast<const TImage *>(this)->accessibleRole();
}

// Same dispatch as above; the label or image draws itself at its own place with the sheet's
// painter.
void Control::paint(QPainter &painter) const
{
    if (kind() == ControlFace::Kind::Label)
        static_cast<const TLabel *>(this)->paint(painter);
    else
        static_cast<const TImage *>(this)->paint(painter);
}
