#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include "text_widths.h"

class Control;
class TImage;
class TLabel;
struct LabelStyle;

// The content of a view's scroll area: it owns the view's labels and icons,
// in the order they were created, and paints them itself, later ones above
// earlier ones. It is always exactly as large as the extent of its controls,
// so the scroll area's range reaches every one of them.
//
// Only the controls that meet the part being repainted are drawn; they are
// found through an index by top edge, since views lay rows out downwards.
class ControlSheet : public QWidget {
    Q_OBJECT

public:
    explicit ControlSheet(QWidget *parent = nullptr);
    ~ControlSheet() override;

    // A label that sizes itself to its text on one line: as wide as the text's
    // advance, as high as the font's line.
    TLabel *addLabel(const QPoint &topLeft, const QString &text, const QFont &font,
                     const QColor &color);
    TImage *addImage(const QPoint &topLeft, const QPixmap &picture, const QString &toolTip,
                     const QString &accessibleName);

    // Rows built anew in place of `old`'s: the texts it measured are not
    // measured again while this sheet is built; done() lets them go.
    void measureAs(ControlSheet &old) { widths.remember(std::move(old.widths)); }
    void done() { widths.forgetEarlier(); }

    // Rows made later than the sheet: `build` adds their controls at the
    // first look at them (any reader below, the sheet's showing) or at
    // completeRows(), whichever comes first, so nobody sees them missing.
    void setPendingRows(std::function<void()> build) { pendingRows = std::move(build); }
    bool hasPendingRows() const { return bool(pendingRows); }
    void completeRows() const;

    int controlCount() const
    {
        completeRows();
        return int(controls.size());
    }
    Control *control(int index) const
    {
        completeRows();
        return controls[size_t(index)];
    }

    // Indices of the controls that meet `area`, bottom-most first.
    std::vector<int> controlsIn(const QRect &area) const;
    // A label's tooltip. The sheet keeps the few there are, so that the
    // labels without one, tens of thousands, cost nothing more.
    void setToolTip(const TLabel *label, const QString &text);
    // A control's tooltip: an icon's own, or a label's set above; "" for none.
    QString toolTipOf(const Control *control) const;
    // The topmost control under `point` that has a tooltip, or none.
    const Control *toolTipControlAt(const QPoint &point) const;

    QSize sizeHint() const override
    {
        completeRows();
        return extent;
    }

    // A row the user jumped to or found: a band drawn under the controls, so
    // the text stays readable, until cleared. At most one at a time.
    void setMark(const QRect &area);
    void clearMark();
    QRect mark() const { return marked; }

    // The keyboard's current row, outlined by a dotted focus rectangle over
    // the controls while set; at most one at a time.
    void setFocusRow(const QRect &area);
    QRect focusRow() const { return focused; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const LabelStyle &styleFor(const QFont &font, const QColor &color, int ascent);
    void place(Control *control);
    void sortIndex() const;

    // The controls live in blocks, far fewer allocations than one each.
    std::deque<LabelStyle> styles; // few: a linear search is fastest; kept in place for the labels
    std::deque<TLabel> labels;
    std::deque<QPixmap> pictureCopies;       // kept in place for the icons
    QHash<qint64, const QPixmap *> pictures; // by QPixmap::cacheKey()
    std::deque<TImage> images;
    std::vector<Control *> controls; // creation order
    mutable std::vector<int> byTop;  // indices ordered by top edge, then creation
    mutable bool byTopSorted = true;
    int tallest = 0;
    QSize extent{0, 0};
    QRect marked;
    QRect focused;
    QHash<const Control *, QString> labelTips;
    TextWidths widths;
    mutable std::function<void()> pendingRows;
};
