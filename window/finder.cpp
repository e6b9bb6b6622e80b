/*
 * Searches the rows of whichever of two scroll-area views is in front, each view holding one
 * case-folded text per row, built lazily. build fills a view's texts once from the item or the
 * combination tables, and find, matches and rows all call it first. find walks from the current
 * match or the first row in sight, wrapping around, and asks the navigator to show the hit. The
 * navigator's rowShown signal clears that view's match, so the next search starts from the row a
 * jump showed. forgetRows invalidates both views after their rows are rebuilt.
 */
#include "finder.h"

#include <QScrollArea>

#include "definitions.h"
#include "navigator.h"
#include "windows1251.h"

Finder::Finder(Navigator *navigator, QScrollArea *items, QScrollArea *combinations,
               std::function<QScrollArea *()> frontView, QObject *parent)
    : QObject(parent), navigator(navigator), frontView(std::move(frontView))
{
    itemView.area = items;
    combinationView.area = combinations;
    // A row shown by a jump is no match: the next find starts from it.
    connect(navigator, &Navigator::rowShown, this,
            [this](QScrollArea *area) { viewOf(area).match = -1; });
}

Finder::View &Finder::front()
{
    return viewOf(frontView());
}

Finder::View &Finder::viewOf(QScrollArea *area)
{
    // Any area other than the combination view's, null included, maps to the item view.
    return area == combinationView.area ? combinationView : itemView;
}

void Finder::prepare()
{
    build(front());
}

void Finder::forgetMatch()
{
    itemView.match = -1;
    combinationView.match = -1;
}

void Finder::forgetRows()
{
    for (View *view : {&itemView, &combinationView}) {
        view->texts.clear();
        view->built = false;
        view->match = -1;
    }
}

// A line break, which no field holds, keeps a match from running from one
// field into the next.
void Finder::build(View &view)
{
    if (view.built)
        return;
    // Rows are indexed from 0 by the order the navigator built them, and texts[row] matches that
    // index.
    const int rows = navigator->builtRowCount(view.area);
    view.texts.reserve(size_t(rows));
    if (&view == &itemView) {
        for (int row = 0; row < rows; ++row) {
            const int32_t id = navigator->itemOfRow(row);
            const items &item = itemTable[id];
            view.texts.push_back((QStringLiteral("id=") + QString::number(id) + u'\n' +
                                  FromWindows1251(item.name) + u'\n' + FromWindows1251(item.info))
                                     .toCaseFolded());
        }
    } else {
        // Caches each item's converted name by id, so an item named by many combinations is
        // converted only once.
        std::vector<QString> names(MaxItemId + 1);
        std::vector<bool> named(MaxItemId + 1);
        // Combinations are numbered from 1 in combiTable, so row 0 holds the text of
        // combiTable[1].
        for (int n = 1; n <= rows; ++n) {
            const combis &combination = combiTable[n];
            QString text = FromWindows1251(combination.id);
            for (const items(*entries)[EntryPositions] : {&combination.gen, &combination.req}) {
                for (int p = 1; p < EntryPositions; ++p) {
                    const int32_t id = (*entries)[p].id;
                    // An id outside 1..MaxItemId, or an item with an empty name, adds nothing to
                    // the row's text.
                    if (id < 1 || id > MaxItemId || itemTable[id].name.empty())
                        continue;
                    if (!named[size_t(id)]) {
                        names[size_t(id)] = FromWindows1251(itemTable[id].name);
                        named[size_t(id)] = true;
                    }
                    text += u'\n';
                    text += names[size_t(id)];
                }
            }
            view.texts.push_back(text.toCaseFolded());
        }
    }
    view.built = true;
}

bool Finder::find(const QString &text, Step step)
{
    View &view = front();
    build(view);
    const int rows = int(view.texts.size());
    const QString needle = text.toCaseFolded();
    // With an empty needle or an empty view, both the match and the navigator's mark are cleared
    // and nothing is searched.
    if (needle.isEmpty() || rows == 0) {
        view.match = -1;
        navigator->clearMark();
        return false;
    }
    int start = view.match >= 0
                    ? view.match
                    : navigator->builtRowOf(view.area, navigator->firstRowInSight(view.area));
    const bool matchKnown = view.match >= 0;
    // Next and Previous step past a known match; without one, and for FromHere, the start row
    // itself is tested first.
    int direction = 1;
    if (step == Step::Next && matchKnown)
        start += 1;
    else if (step == Step::Previous) {
        direction = -1;
        if (matchKnown)
            start -= 1;
    }
    for (int i = 0; i < rows; ++i) {
        // The extra +rows is needed because C++ % keeps the sign. With rows 10 and start -1
        // (Previous from a match at row 0): ((-1 % 10) + 10) % 10 = 9. With start 10 (Next from
        // row 9): 10 % 10 = 0.
        const int row = ((start + direction * i) % rows + rows) % rows;
        if (QStringView(view.texts[size_t(row)]).contains(needle)) {
            navigator->showRow(view.area, row);
            view.match = row;
            return true;
        }
    }
    view.match = -1;
    navigator->clearMark();
    return false;
}

std::vector<int> Finder::matches(const QString &text)
{
    View &view = front();
    build(view);
    std::vector<int> found;
    const QString needle = text.toCaseFolded();
    // An empty needle is contained in every text, so it matches every row.
    for (size_t row = 0; row < view.texts.size(); ++row)
        if (QStringView(view.texts[row]).contains(needle))
            found.push_back(int(row));
    return found;
}

int Finder::rows()
{
    View &view = front();
    build(view);
    return int(view.texts.size());
}
