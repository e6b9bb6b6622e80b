/*
 * Exposes a ControlSheet to Qt accessibility, with one child per control. The sheet's interface
 * makes a ControlAccessible for an index only when child() is first asked for it. It registers
 * that interface with QAccessible and keeps the id in `children`, so later calls return the same
 * object, and its destructor deletes them all. Each ControlAccessible holds a guarded sheet
 * pointer and an index. It looks up its control on every call, so once the sheet is gone or the
 * index passes controlCount it answers empty.
 */
#include "control_sheet_accessible.h"

#include <QWidget>

#include "control.h"
#include "control_sheet.h"
#include "timage.h"

ControlSheetAccessible::ControlSheetAccessible(ControlSheet *sheet)
    : QAccessibleWidget(sheet, QAccessible::Pane)
{
}

ControlSheetAccessible::~ControlSheetAccessible()
{
    // Each of these was registered in child(), so it is deleted through QAccessible, which also
    // drops it from the registry.
    for (const auto &[index, id] : children)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *ControlSheetAccessible::create(const QString &, QObject *object)
{
    // Any other object gets null, so this factory declines it.
    if (auto *sheet = qobject_cast<ControlSheet *>(object))
        return new ControlSheetAccessible(sheet);
    return nullptr;
}

ControlSheet *ControlSheetAccessible::sheet() const
{
    return static_cast<ControlSheet *>(widget());
}

int ControlSheetAccessible::childCount() const
{
    return sheet()->controlCount();
}

QAccessibleInterface *ControlSheetAccessible::child(int index) const
{
    // With 3 controls, index 3 or -1 gives null and nothing is cached.
    if (index < 0 || index >= childCount())
        return nullptr;
    auto found = children.find(index);
    if (found != children.end())
        return QAccessible::accessibleInterface(found->second);
    auto *created = new ControlAccessible(sheet(), index);
    // The id is what is kept; the interface itself is looked up by id on later calls.
    children.emplace(index, QAccessible::registerAccessibleInterface(created));
    return created;
}

int ControlSheetAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *control = dynamic_cast<const ControlAccessible *>(child);
    // A control of another sheet, or any other kind of interface, gives -1.
    if (!control || control->parent() != this)
        return -1;
    return control->index();
}

QAccessibleInterface *ControlSheetAccessible::childAt(int x, int y) const
{
    // The global point is mapped into the sheet as a 1×1 rectangle; where several controls cover
    // it, the last one controlsIn lists is taken.
    const std::vector<int> under =
        sheet()->controlsIn(QRect(sheet()->mapFromGlobal(QPoint(x, y)), QSize(1, 1)));
    return under.empty() ? nullptr : child(under.back());
}

ControlAccessible::ControlAccessible(ControlSheet *sheet, int index) : sheet(sheet), position(index)
{
}

bool ControlAccessible::isValid() const
{
    // The QPointer is null once the sheet is destroyed; a control removed from the end makes this
    // index invalid.
    return sheet && position < sheet->controlCount();
}

QWindow *ControlAccessible::window() const
{
    return sheet ? sheet->window()->windowHandle() : nullptr;
}

QAccessibleInterface *ControlAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(sheet.data());
}

QString ControlAccessible::text(QAccessible::Text kind) const
{
    if (!isValid())
        return {};
    const Control *control = sheet->control(position);
    switch (kind) {
    case QAccessible::Name:
        return control->accessibleName();
    case QAccessible::Description:
        return sheet->toolTipOf(control);
    default:
        return {};
    }
}

QRect ControlAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect geometry = sheet->control(position)->geometry();
    // Geometry is in sheet coordinates: a control at (10,20) in a sheet whose origin is at global
    // (100,200) reports (110,220) with its size unchanged.
    return QRect(sheet->mapToGlobal(geometry.topLeft()), geometry.size());
}

QAccessible::Role ControlAccessible::role() const
{
    return isValid() ? sheet->control(position)->accessibleRole() : QAccessible::NoRole;
}

QAccessible::State ControlAccessible::state() const
{
    QAccessible::State state;
    if (!isValid() || !sheet->isVisible()) {
        state.invisible = true;
        return state;
    }
    const QRect geometry = sheet->control(position)->geometry();
    // A valid control scrolled out of the sheet's visible region is offscreen but not invisible.
    state.offscreen = !sheet->visibleRegion().intersects(geometry);
    return state;
}
