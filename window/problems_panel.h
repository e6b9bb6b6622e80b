#pragma once

#include <vector>

#include <QDockWidget>

#include "mod_check.h"

class QListWidget;
class QListWidgetItem;

// The mod's problems, one line each as "kettrow --check" prints it, at the
// bottom of the window. Choosing a line (click, or Enter) asks for its row.
class ProblemsPanel : public QDockWidget {
    Q_OBJECT

public:
    explicit ProblemsPanel(QWidget *parent = nullptr);

    // Shows these problems ("No problems found" for none).
    void setProblems(const std::vector<ReportedProblem> &problems);
    const std::vector<ReportedProblem> &problems() const { return shown; }
    QListWidget *list() const { return lines; }

signals:
    // A line was chosen: its item's or its combination's row (0 for none).
    void rowWanted(int32_t item, int32_t combination);

private:
    void choose(QListWidgetItem *line);

    QListWidget *lines;
    std::vector<ReportedProblem> shown;
};
