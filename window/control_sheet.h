#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include "control.h" // control() launders a pointer to it, which needs the whole type
class TImage;
class TLabel;
struct ImageFace;
struct LabelFace;
struct LabelStyle;

// Faces in a set of them, found by what they show.
struct LabelFaceKey {
    const LabelFace *face;
};
bool operator==(LabelFaceKey a, LabelFaceKey b);
size_t qHash(LabelFaceKey key, size_t seed);
struct ImageFaceKey {
    const ImageFace *face;
};
bool operator==(ImageFaceKey a, ImageFaceKey b);
size_t qHash(ImageFaceKey key, size_t seed);

// The looks of a sheet's labels, each kept in place for the labels that
// point at it.
struct LabelLooks {
    std::deque<LabelStyle> styles; // few: a linear search is fastest
    std::deque<LabelFace> faces;
    std::deque<QString> texts; // what faces point at
    QSet<LabelFaceKey> faceSet;
};

// The content of a view's scroll area: it owns the view's labels and icons,
// in the order they were created, and paints them itself, later ones above
// earlier ones. It is always exactly as large as the extent of its controls,
// so the scroll area's range reaches every one of them.
//
// Only the controls that meet the part being repainted are drawn. Views lay
// rows out downwards, so controls made one after another lie close together:
// they are found through the range of top edges of each group of them.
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

    // Rows built anew in place of `old`'s, which is not shown again: the
    // texts its labels show are not measured again while this sheet is
    // built; done() lets them go.
    void measureAs(ControlSheet &old);
    void done();

    // Rows made later than the sheet: `build` adds their controls at the
    // first look at them (any reader below, the sheet's showing) or at
    // completeRows(), whichever comes first, so nobody sees them missing.
    void setPendingRows(std::function<void()> build) { pendingRows = std::move(build); }
    bool hasPendingRows() const { return bool(pendingRows); }
    void completeRows() const;

    int controlCount() const
    {
        completeRows();
        return count;
    }
    Control *control(int index) const
    {
        completeRows();
        // Each kind of control is placed with its Control part first (see
        // addControl), so the slot's address is that part's.
        return std::launder(reinterpret_cast<Control *>(
            blocks[size_t(index) / SlotsPerBlock][size_t(index) % SlotsPerBlock].bytes));
    }

    // Indices of the controls that meet `area`, bottom-most first.
    std::vector<int> controlsIn(const QRect &area) const;
    // A label's tooltip, "" for none.
    void setToolTip(const TLabel *label, const QString &text);
    // A control's tooltip: an icon's own, or a label's set above; "" for none.
    QString toolTipOf(const Control *control) const;
    // The topmost control under `point` that has a tooltip, or none.
    const Control *toolTipControlAt(const QPoint &point) const;

    QSize sizeHint() const override
    {
        completeRows();
        return shownExtent();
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

    // Only some rows, packed in their order: row r as shown is row rows[r]
    // as built, each `height` pixels high. The controls keep their places;
    // painting and tooltips look through the rows. The mark and the focus row
    // are in the rows as shown. showAllRows() puts the rows back as built.
    void showOnlyRows(int height, std::vector<int> rows);
    void showAllRows();
    bool someRowsShown() const { return rowHeight > 0; }
    // A point of the rows as shown, in the rows as built.
    QPoint builtPoint(const QPoint &point) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const LabelStyle &styleFor(const QFont &font, const QColor &color);
    int earlierWidth(const LabelFace &face) const;
    const LabelFace &faceFor(LabelFace &&face);
    const ImageFace &faceFor(ImageFace &&face);
    template <typename Kind, typename... Arguments> Kind *addControl(Arguments &&...arguments);
    void place(const Control *control);
    void findLowestTops() const;
    QSize shownExtent() const;
    void paintControls(QPainter &painter, const QRect &area) const;

    // A label's face also remembers how wide its text is: another label
    // that shows it, or a sheet built again from the same files, looks it
    // up instead of shaping the text again.
    LabelLooks looks;
    std::unique_ptr<LabelLooks> earlierLooks; // of the sheet this one replaces
    // Each kept in place for the icons that point at it.
    std::deque<QPixmap> pictureCopies;
    QHash<qint64, const QPixmap *> pictures; // by QPixmap::cacheKey()
    std::deque<ImageFace> imageFaces;
    std::deque<QString> imageTexts; // what image faces point at
    QSet<ImageFaceKey> imageFaceSet;

    // The controls, in creation order, live in the slots of blocks: far fewer
    // allocations than one each, and no list of pointers beside them. Every
    // kind of control fits a slot.
    struct alignas(8) Slot {
        unsigned char bytes[16];
    };
    static constexpr size_t SlotsPerBlock = 1024;
    std::vector<std::unique_ptr<Slot[]>> blocks;
    int count = 0;

    // The top edges of each run of GroupSize controls in creation order.
    static constexpr int GroupSize = 64;
    struct Group {
        int lowestTop;
        int highestTop;
        int highestSoFar;   // of this group and all earlier ones
        int lowestFromHere; // of this group and all later ones
    };
    mutable std::vector<Group> groups;
    mutable bool lowestFound = true; // lowestFromHere is up to date
    int tallest = 0;
    QSize extent{0, 0};
    QRect marked;
    QRect focused;
    int rowHeight = 0; // of the rows shown, 0 while every row is
    std::vector<int> shownRows;
    mutable std::function<void()> pendingRows;
};
