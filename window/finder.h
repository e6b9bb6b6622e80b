#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QString>

class Navigator;
class QScrollArea;

// Find among the rows of the view in front: items by "id=N", name and
// description, combinations by id text and the names of their entries'
// items. Each view's texts are built when first searched (or prepared), so
// that a window whose find bar is never opened pays nothing for them. A
// match is shown and marked through the navigator, as a jump would be.
class Finder : public QObject {
    Q_OBJECT

public:
    enum class Step { FromHere, Next, Previous };

    // `frontView` tells which of the two views is in front.
    Finder(Navigator *navigator, QScrollArea *itemView, QScrollArea *combinationView,
           std::function<QScrollArea *()> frontView, QObject *parent = nullptr);

    // Finds `text`, ignoring case, among the rows of the view in front: from
    // the current match (or the first row in sight) on, or the next or the
    // previous match, wrapping around. Marks and shows the match; returns
    // false, with no row marked, when nothing matches or `text` is empty.
    bool find(const QString &text, Step step);
    // The rows of the view in front that `text` matches, as find matches
    // them, counted as built; every row for an empty text. And how many
    // rows the view has.
    std::vector<int> matches(const QString &text);
    int rows();
    // Readies the front view's texts, so that typing does not wait.
    void prepare();
    // Forgets the current match: the next find starts from what is in sight.
    void forgetMatch();
    // Drops the views' texts and matches, for rows built anew: they are
    // built again when next searched.
    void forgetRows();

private:
    struct View {
        QScrollArea *area = nullptr;
        std::vector<QString> texts; // case-folded, one per row
        bool built = false;
        int match = -1; // row of the current match
    };

    View &front();
    View &viewOf(QScrollArea *area);
    void build(View &view);

    Navigator *navigator;
    std::function<QScrollArea *()> frontView;
    View itemView;
    View combinationView;
};
