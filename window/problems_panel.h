#pragma once

#include <vector>

#include <QDockWidget>

#include "mod_check.h"

class QAbstractButton;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;

// The mod's problems, one line each as "kettrow --check" prints it, at the
// bottom of the window: errors first, then warnings, each kind in the order
// of the files and lines. Choosing a line (a click, or moving to it with the
// keys) asks for its row; Enter, a double-click or "Open in editor" in its
// context menu opens its file at its line in the modder's editor; "Copy" or
// Ctrl+C copies it as printed. Esc in the list, or its close button (after
// the list in the Tab order), asks to close it.
class ProblemsPanel : public QDockWidget {
    Q_OBJECT

public:
    explicit ProblemsPanel(QWidget *parent = nullptr);

    // Shows these problems ("No problems found" for none), sorted as above.
    void setProblems(const std::vector<ReportedProblem> &problems);
    // In the order shown.
    const std::vector<ReportedProblem> &problems() const { return shown; }
    QListWidget *list() const { return lines; }
    QAbstractButton *closeButton() const { return close; }

    // The context menu of line `line` (counted from 0); the caller owns it.
    QMenu *menuFor(int line, QWidget *parent = nullptr);
    // What the menu's entries do, for line `line`.
    void openInEditor(int line);
    void copy(int line) const;

signals:
    // A line was chosen: its item's or its combination's row (0 for none).
    void rowWanted(int32_t item, int32_t combination);
    // Esc in the list, or the close button.
    void closeWanted();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(QListWidgetItem *line);
    void setTitle(const QString &title);
    void showMenu(const QPoint &point);

    QListWidget *lines = nullptr;
    QLabel *title;
    QAbstractButton *close = nullptr;
    std::vector<ReportedProblem> shown;
};
