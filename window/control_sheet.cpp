#include "control_sheet.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <type_traits>

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "control_sheet_accessible.h"
#include "timage.h"
#include "tlabel.h"

ControlSheet::ControlSheet(QWidget *parent) : QWidget(parent)
{
    static std::once_flag factoryInstalled;
    std::call_once(factoryInstalled,
                   [] { QAccessible::installFactory(ControlSheetAccessible::create); });

    // Everything exposed is filled here, so nothing behind needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Button);
    resize(extent);
}

// The controls hold nothing to free; their blocks go with the sheet.
ControlSheet::~ControlSheet() = default;

template <typename Kind, typename... Arguments>
Kind *ControlSheet::addControl(Arguments &&...arguments)
{
    static_assert(sizeof(Kind) <= sizeof(Slot) && alignof(Kind) <= alignof(Slot));
    static_assert(std::is_trivially_destructible_v<Kind>);
    if (size_t(count) % SlotsPerBlock == 0)
        blocks.push_back(std::make_unique_for_overwrite<Slot[]>(SlotsPerBlock));
    Slot &slot = blocks.back()[size_t(count) % SlotsPerBlock];
    Kind *made = new (slot.bytes) Kind(std::forward<Arguments>(arguments)...);
    // What control() relies on: true of single inheritance from Control on
    // every ABI the program is built for.
    Q_ASSERT(static_cast<Control *>(made) == static_cast<void *>(slot.bytes));
    ++count;
    place(made);
    return made;
}

namespace {

// Shaping and drawing cost grows with the text: a mod's megabyte-long name
// would make every paint of its row take a twentieth of a second, and every
// copy of it megabytes. A control keeps the start of a longer text, which
// it shows, and an ellipsis.
QString Shown(const QString &text)
{
    if (text.size() <= TLabel::MaxShownLength)
        return text;
    return text.left(TLabel::MaxShownLength) + u'\u2026';
}

} // namespace

TLabel *ControlSheet::addLabel(const QPoint &topLeft, const QString &text, const QFont &font,
                               const QColor &color)
{
    LabelFace face{{ControlFace::Kind::Label}, 0, &styleFor(font, color), Shown(text), nullptr};
    if (const auto known = looks.faceSet.constFind({&face}); known != looks.faceSet.constEnd())
        return addControl<TLabel>(topLeft, *known->face);
    face.width = earlierWidth(face);
    if (face.width < 0)
        face.width = face.style->metrics.horizontalAdvance(face.shown());
    return addControl<TLabel>(topLeft, faceFor(std::move(face)));
}

// How wide the replaced sheet's labels showed the face's text in its font,
// or -1 when none did.
int ControlSheet::earlierWidth(const LabelFace &face) const
{
    if (!earlierLooks)
        return -1;
    for (const LabelStyle &style : earlierLooks->styles) {
        if (style.font != face.style->font)
            continue;
        const LabelFace earlier{{ControlFace::Kind::Label}, 0, &style, face.text, nullptr};
        const auto found = earlierLooks->faceSet.constFind({&earlier});
        if (found != earlierLooks->faceSet.constEnd())
            return found->face->width;
    }
    return -1;
}

void ControlSheet::measureAs(ControlSheet &old)
{
    earlierLooks = std::make_unique<LabelLooks>(std::move(old.looks));
}

void ControlSheet::done()
{
    earlierLooks.reset();
}

TImage *ControlSheet::addImage(const QPoint &topLeft, const QPixmap &picture,
                               const QString &toolTip, const QString &accessibleName)
{
    // A copy of each picture, for all the controls that show it: tens of
    // thousands of icons show a few hundred pictures.
    const QPixmap *&kept = pictures[picture.cacheKey()];
    if (!kept)
        kept = &pictureCopies.emplace_back(picture);
    const QString tip = Shown(toolTip);
    const QString name = Shown(accessibleName);
    return addControl<TImage>(
        topLeft,
        faceFor(ImageFace{{ControlFace::Kind::Image}, kept, name, tip != name ? &tip : nullptr}));
}

const LabelStyle &ControlSheet::styleFor(const QFont &font, const QColor &color)
{
    for (const LabelStyle &style : looks.styles)
        if (style.color == color && style.font == font)
            return style;
    const QFontMetrics metrics(font);
    return looks.styles.emplace_back(
        LabelStyle{font, color, metrics.ascent(), metrics.height(), metrics});
}

// A null text and an empty one are told apart, as the controls' own copies
// would.
static bool SameText(const QString &a, const QString &b)
{
    return a.isNull() == b.isNull() && a == b;
}

static bool SameText(const QString *a, const QString *b)
{
    return a && b ? SameText(*a, *b) : a == b;
}

bool operator==(LabelFaceKey a, LabelFaceKey b)
{
    // The shown text and the width follow from the text and the style's font.
    return a.face->style == b.face->style && SameText(a.face->text, b.face->text) &&
           SameText(a.face->tip, b.face->tip);
}

size_t qHash(LabelFaceKey key, size_t seed)
{
    return qHashMulti(seed, key.face->style, key.face->text,
                      key.face->tip ? *key.face->tip : QString());
}

bool operator==(ImageFaceKey a, ImageFaceKey b)
{
    return a.face->picture == b.face->picture && SameText(a.face->name, b.face->name) &&
           SameText(a.face->otherTip, b.face->otherTip);
}

size_t qHash(ImageFaceKey key, size_t seed)
{
    return qHashMulti(seed, key.face->picture, key.face->name,
                      key.face->otherTip ? *key.face->otherTip : QString());
}

const LabelFace &ControlSheet::faceFor(LabelFace &&face)
{
    const auto found = looks.faceSet.constFind({&face});
    if (found != looks.faceSet.constEnd())
        return *found->face;
    // The tooltip it was asked with may be the caller's.
    if (face.tip)
        face.tip = &looks.texts.emplace_back(*face.tip);
    const LabelFace &kept = looks.faces.emplace_back(std::move(face));
    looks.faceSet.insert({&kept});
    return kept;
}

const ImageFace &ControlSheet::faceFor(ImageFace &&face)
{
    const auto found = imageFaceSet.constFind({&face});
    if (found != imageFaceSet.constEnd())
        return *found->face;
    // The tooltip it was asked with is the caller's.
    if (face.otherTip)
        face.otherTip = &imageTexts.emplace_back(*face.otherTip);
    const ImageFace &kept = imageFaces.emplace_back(std::move(face));
    imageFaceSet.insert({&kept});
    return kept;
}

void ControlSheet::place(const Control *control)
{
    const QRect geometry = control->geometry();
    const int top = geometry.top();
    if ((count - 1) % GroupSize == 0) {
        const int before = groups.empty() ? top : groups.back().highestSoFar;
        groups.push_back({top, top, std::max(before, top), top});
    } else {
        Group &group = groups.back();
        group.lowestTop = std::min(group.lowestTop, top);
        group.highestTop = std::max(group.highestTop, top);
        group.highestSoFar = std::max(group.highestSoFar, top);
    }
    lowestFound = false;
    tallest = std::max(tallest, geometry.height());

    const QSize grown =
        extent.expandedTo(QSize(geometry.x() + geometry.width(), geometry.y() + geometry.height()));
    if (grown != extent) {
        extent = grown;
        resize(shownExtent());
    }
    update(geometry);
}

// A frame's pen is one pixel at a scale of 1 but wider beyond it, and its
// outer half then falls outside the frame's rectangle: repainting the
// rectangle alone leaves that edge behind when the frame goes.
static QRect WithFramePen(const QRect &area)
{
    return area.isNull() ? area : area.adjusted(-1, -1, 1, 1);
}

void ControlSheet::setMark(const QRect &area)
{
    update(WithFramePen(marked));
    marked = area;
    update(WithFramePen(marked));
}

void ControlSheet::clearMark()
{
    setMark(QRect());
}

void ControlSheet::setFocusRow(const QRect &area)
{
    update(WithFramePen(focused));
    focused = area;
    update(WithFramePen(focused));
}

QSize ControlSheet::shownExtent() const
{
    return someRowsShown() ? QSize(extent.width(), int(shownRows.size()) * rowHeight) : extent;
}

void ControlSheet::showOnlyRows(int height, std::vector<int> rows)
{
    completeRows();
    rowHeight = height;
    shownRows = std::move(rows);
    resize(shownExtent());
    update();
}

void ControlSheet::showAllRows()
{
    rowHeight = 0;
    shownRows.clear();
    resize(extent);
    update();
}

QPoint ControlSheet::builtPoint(const QPoint &point) const
{
    if (!someRowsShown() || point.y() < 0)
        return point;
    const size_t row = size_t(point.y() / rowHeight);
    // Below the rows shown: below every row built too.
    if (row >= shownRows.size())
        return QPoint(point.x(), std::max(extent.height(), point.y()));
    return QPoint(point.x(), point.y() + (shownRows[row] - int(row)) * rowHeight);
}

void ControlSheet::completeRows() const
{
    if (!pendingRows)
        return;
    // Taken first: the build adds controls, which must not start it again.
    const std::function<void()> build = std::move(pendingRows);
    pendingRows = nullptr;
    build();
}

void ControlSheet::findLowestTops() const
{
    if (lowestFound)
        return;
    int lowest = std::numeric_limits<int>::max();
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        lowest = std::min(lowest, group->lowestTop);
        group->lowestFromHere = lowest;
    }
    lowestFound = true;
}

std::vector<int> ControlSheet::controlsIn(const QRect &area) const
{
    completeRows();
    std::vector<int> found;
    if (area.isEmpty() || count == 0)
        return found;
    // A control that meets the area starts at most `tallest` pixels above it.
    const int firstTop = area.top() - tallest + 1;
    const int lastTop = area.bottom();
    findLowestTops();
    // The groups before `from` lie wholly above the area, those from `to` on
    // wholly below it: both bounds only grow from group to group.
    const auto from = std::partition_point(groups.begin(), groups.end(), [&](const Group &group) {
        return group.highestSoFar < firstTop;
    });
    const auto to = std::partition_point(
        from, groups.end(), [&](const Group &group) { return group.lowestFromHere <= lastTop; });
    for (auto group = from; group != to; ++group) {
        if (group->highestTop < firstTop || group->lowestTop > lastTop)
            continue;
        const int first = int(group - groups.begin()) * GroupSize;
        const int last = std::min(first + GroupSize, count);
        for (int index = first; index < last; ++index) {
            const Control *candidate = control(index);
            if (candidate->top() >= firstTop && candidate->top() <= lastTop &&
                candidate->geometry().intersects(area))
                found.push_back(index);
        }
    }
    return found;
}

void ControlSheet::setToolTip(const TLabel *label, const QString &text)
{
    LabelFace face = label->face();
    face.tip = text.isEmpty() ? nullptr : &text;
    // The sheet made the label: it is not const, only handed out as such.
    const_cast<TLabel *>(label)->look = &faceFor(std::move(face));
}

QString ControlSheet::toolTipOf(const Control *control) const
{
    if (const auto *image = control->as<TImage>())
        return image->toolTip();
    return control->as<TLabel>()->toolTip();
}

const Control *ControlSheet::toolTipControlAt(const QPoint &point) const
{
    const std::vector<int> under = controlsIn(QRect(point, QSize(1, 1)));
    for (auto it = under.rbegin(); it != under.rend(); ++it) {
        const Control *control = this->control(*it);
        if (!toolTipOf(control).isEmpty())
            return control;
    }
    return nullptr;
}

bool ControlSheet::event(QEvent *event)
{
    // Shown, the sheet has its size and every control before it is painted.
    if (event->type() == QEvent::Show)
        completeRows();
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QPoint built = builtPoint(help->pos());
        if (const Control *control = toolTipControlAt(built)) {
            QToolTip::showText(help->globalPos(), toolTipOf(control), this,
                               control->geometry().translated(help->pos() - built));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void ControlSheet::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    if (marked.intersects(event->rect())) {
        QColor band = palette().color(QPalette::Highlight);
        painter.setPen(band);
        band.setAlpha(48);
        painter.setBrush(band);
        painter.drawRect(marked.adjusted(0, 0, -1, -1));
        painter.setBrush(Qt::NoBrush);
    }
    paintControls(painter, event->rect());
    if (focused.intersects(event->rect())) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(focused.adjusted(0, 0, -1, -1));
    }
}

// With some rows shown, each row in `area` is painted from its place as
// built, moved to its place as shown and cut to it.
void ControlSheet::paintControls(QPainter &painter, const QRect &area) const
{
    if (!someRowsShown()) {
        for (int index : controlsIn(area))
            control(index)->paint(painter);
        return;
    }
    const int last = std::min(area.bottom() / rowHeight, int(shownRows.size()) - 1);
    for (int row = std::max(0, area.top() / rowHeight); row <= last; ++row) {
        const QRect shown = QRect(area.left(), row * rowHeight, area.width(), rowHeight) & area;
        const int shift = (shownRows[size_t(row)] - row) * rowHeight;
        painter.save();
        painter.setClipRect(shown);
        painter.translate(0, -shift);
        for (int index : controlsIn(shown.translated(0, shift)))
            control(index)->paint(painter);
        painter.restore();
    }
}
