#pragma once

#include <QObject>

#include "navigator.h"

class FindBar;
class Finder;
class QAction;
class QScrollArea;
class QToolBar;
class WindowOperations;

// The window's keys and its find bar. Ctrl+F opens the bar at the bottom of
// the window (made when first asked for: a window only looked at does not
// pay for its widgets), Enter, F3 and Shift+F3 find again, Esc closes it or
// clears the mark, Ctrl+Tab and Ctrl+Shift+Tab switch tabs from anywhere,
// Ctrl+C copies the current row of the view in front (outside the find
// field), Ctrl+Q quits. Ctrl+Shift+F, or the bar's toggle, turns the bar
// into a filter: the view in front shows only the rows that match, as the
// text is typed; Esc then puts every row back, the view where it was and
// the row made current among the matches current. Both ways the bar shows
// how many rows match. Alt+Left and Alt+Right, and the mouse's back and
// forward buttons, go back and forward over the jumps (Navigator::goBack). The keyboard focus
// starts in the view in front and follows the tabs and the navigator's jumps.
class FindAndKeys : public QObject {
    Q_OBJECT

public:
    // Adds its keys to `window` and its find action to every context menu
    // of `navigator`.
    FindAndKeys(WindowOperations &window, Navigator *navigator, QObject *parent = nullptr);

    // Ctrl+F, also offered in every context menu.
    QAction *findAction() const { return find; }
    // Ctrl+Shift+F.
    QAction *filterAction() const { return filterKey; }
    Finder *finder() const { return search; }
    // Null until the first Ctrl+F.
    QToolBar *findArea() const { return area; }
    FindBar *findBar() const { return bar; }

public slots:
    // Ctrl+F: opens the find bar, finding again what it last held, and
    // selects its text.
    void openFind();
    // Ctrl+F with the filter on.
    void openFilter();
    // Esc: closes the find bar, or else clears the marked row; the focus
    // goes back to the view.
    void escape();
    // The views' rows were rebuilt: find builds its texts anew, at once when
    // the bar is open.
    void rowsRebuilt();
    // Another tab came to the front: with the find bar open, the new view's
    // texts are readied and the focus stays in the field if it was there;
    // otherwise it goes to the new view.
    void frontChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createKeys();
    void createFindArea();
    bool findOpen() const;
    void findAgain(bool forward);
    void textChanged(const QString &text);
    void setFilter(bool on);
    void applyFilter();
    // Every row back in the filtered view; with `back`, at its place before
    // the filter and with the current row kept.
    void leaveFilter(bool back);

    WindowOperations &window;
    Navigator *navigator;
    Finder *search;
    QAction *find;
    QAction *filterKey;
    // The view the filter shows only some rows of, and its place before.
    QScrollArea *filtered = nullptr;
    Navigator::Place before;
    QToolBar *area = nullptr;
    FindBar *bar = nullptr;
};
