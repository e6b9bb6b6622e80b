#include "problems_panel.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>

#include "translation.h"

ProblemsPanel::ProblemsPanel(QWidget *parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("problems"));
    setWindowTitle(Translated("ProblemsPanel", "Mod problems"));
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::BottomDockWidgetArea);
    lines = new QListWidget;
    lines->setUniformItemSizes(true);
    lines->setTextElideMode(Qt::ElideMiddle);
    lines->setIconSize(QSize(16, 16));
    setWidget(lines);
    connect(lines, &QListWidget::itemClicked, this, &ProblemsPanel::choose);
    connect(lines, &QListWidget::itemActivated, this, &ProblemsPanel::choose);
}

void ProblemsPanel::setProblems(const std::vector<ReportedProblem> &problems)
{
    shown = problems;
    lines->clear();
    if (problems.empty()) {
        auto *none = new QListWidgetItem(Translated("ProblemsPanel", "No problems found"));
        none->setFlags(Qt::NoItemFlags);
        lines->addItem(none);
        setWindowTitle(Translated("ProblemsPanel", "Mod problems"));
        return;
    }
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    int errors = 0;
    for (const ReportedProblem &problem : problems) {
        auto *line = new QListWidgetItem(problem.error ? error : warning,
                                         QString::fromStdString(problem.line));
        line->setToolTip(line->text());
        lines->addItem(line);
        errors += problem.error;
    }
    setWindowTitle(Translated("ProblemsPanel", "Mod problems: errors %1, warnings %2")
                       .arg(errors)
                       .arg(qsizetype(problems.size()) - errors));
    lines->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void ProblemsPanel::choose(QListWidgetItem *line)
{
    const int row = lines->row(line);
    if (row < 0 || size_t(row) >= shown.size())
        return;
    emit rowWanted(shown[size_t(row)].item, shown[size_t(row)].combination);
}
