/*
 * A bottom dock that lists the mod's problems and routes the user's actions on them. setProblems
 * copies and reorders the problems into `shown`, and list row i always stands for shown[i]; every
 * handler maps a row back through that vector after a bounds check. Choosing a line goes through
 * choose to rowWanted. Enter, a double-click or the menu goes through openInEditor to
 * OpenInEditor, and Copy puts the line on the clipboard. An event filter on the list claims Esc,
 * Enter and Ctrl+C ahead of the window's shortcuts, and event() restores the Tab order whenever
 * the dock changes parent.
 */
#include "problems_panel.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include "row_actions.h"
#include "translation.h"

ProblemsPanel::ProblemsPanel(QWidget *parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("problems"));
    // Only closable: the dock cannot be moved to float or dragged elsewhere.
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::BottomDockWidgetArea);

    // A title bar of its own: the dock's own close button takes no focus,
    // which leaves a keyboard user no way to it.
    auto *bar = new QWidget;
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 2, 2, 2);
    title = new QLabel;
    auto *closing = new QToolButton;
    closing->setAutoRaise(true);
    // Tab focus only, so a click on the button leaves focus in the list, while Tab still reaches
    // it.
    closing->setFocusPolicy(Qt::TabFocus);
    closing->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    const QString closeText = Translated("ProblemsPanel", "Close (Esc, F8)");
    closing->setToolTip(closeText);
    closing->setAccessibleName(closeText);
    close = closing;
    barLayout->addWidget(title, 1);
    barLayout->addWidget(closing);
    setTitleBarWidget(bar);
    setTitle(Translated("ProblemsPanel", "Mod problems"));

    lines = new QListWidget;
    lines->setUniformItemSizes(true);
    lines->setTextElideMode(Qt::ElideMiddle);
    lines->setIconSize(QSize(16, 16));
    lines->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the list's keys before the list handles them.
    lines->installEventFilter(this);
    setWidget(lines);

    connect(lines, &QListWidget::itemClicked, this, &ProblemsPanel::choose);
    // currentItemChanged covers moves with the keys; itemClicked covers a click on the line that
    // is already current, which changes nothing and emits no change signal.
    connect(lines, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *line) { choose(line); });
    // A double-click, not an activation: a desktop that activates on one
    // click would start the editor at every choice of a line.
    connect(lines, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *line) { openInEditor(lines->row(line)); });
    connect(lines, &QWidget::customContextMenuRequested, this, &ProblemsPanel::showMenu);
    connect(close, &QAbstractButton::clicked, this, &ProblemsPanel::closeWanted);
}

void ProblemsPanel::setTitle(const QString &text)
{
    setWindowTitle(text);
    title->setText(text);
}

void ProblemsPanel::setProblems(const std::vector<ReportedProblem> &problems)
{
    shown = problems;
    // What stops the start first, then what only shows otherwise than meant.
    std::stable_partition(shown.begin(), shown.end(),
                          [](const ReportedProblem &problem) { return problem.error; });
    // Filling the list chooses no line.
    const QSignalBlocker quiet(lines);
    lines->clear();
    if (shown.empty()) {
        auto *none = new QListWidgetItem(Translated("ProblemsPanel", "No problems found"));
        // No flags, so the placeholder cannot be selected or made current by the user.
        none->setFlags(Qt::NoItemFlags);
        lines->addItem(none);
        setTitle(Translated("ProblemsPanel", "Mod problems"));
        return;
    }
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    int errors = 0;
    for (const ReportedProblem &problem : shown) {
        auto *line = new QListWidgetItem(problem.error ? error : warning,
                                         QString::fromStdString(problem.line));
        line->setToolTip(line->text());
        lines->addItem(line);
        // A bool adds 1 for each error.
        errors += problem.error;
    }
    setTitle(Translated("ProblemsPanel", "Mod problems: errors %1, warnings %2")
                 .arg(errors)
                 .arg(qsizetype(shown.size()) - errors));
    // NoUpdate makes row 0 current for the keys without selecting it.
    lines->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void ProblemsPanel::choose(QListWidgetItem *line)
{
    const int row = line ? lines->row(line) : -1;
    // Handles a null item and the placeholder row, which has no entry in an empty `shown`.
    if (row < 0 || size_t(row) >= shown.size())
        return;
    emit rowWanted(shown[size_t(row)].item, shown[size_t(row)].combination);
}

QMenu *ProblemsPanel::menuFor(int line, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // For -1 or a row past the end both entries are disabled; Open is also disabled when the
    // problem names no file.
    const bool known = line >= 0 && size_t(line) < shown.size();
    QAction *open = menu->addAction(Translated("Navigator", "Open in editor"));
    open->setEnabled(known && !shown[size_t(line)].file.empty());
    // The lambdas capture the row by value and die with the menu and its actions.
    connect(open, &QAction::triggered, this, [this, line] { openInEditor(line); });
    QAction *copying = menu->addAction(Translated("Navigator", "Copy"));
    copying->setEnabled(known);
    connect(copying, &QAction::triggered, this, [this, line] { copy(line); });
    return menu;
}

void ProblemsPanel::showMenu(const QPoint &point)
{
    QListWidgetItem *line = lines->itemAt(point);
    if (!line)
        return;
    // Making the line current emits currentItemChanged, so a right-click also chooses it.
    lines->setCurrentItem(line);
    QMenu *menu = menuFor(lines->row(line), window());
    menu->exec(lines->viewport()->mapToGlobal(point));
    // exec blocks until the menu closes, so the menu is no longer in use when it is deleted.
    delete menu;
}

void ProblemsPanel::openInEditor(int line)
{
    // The same bounds as the menu; a problem without a file has nothing to open.
    if (line < 0 || size_t(line) >= shown.size() || shown[size_t(line)].file.empty())
        return;
    const ReportedProblem &problem = shown[size_t(line)];
    OpenInEditor(problem.file, problem.lineNumber, window());
}

void ProblemsPanel::copy(int line) const
{
    if (line >= 0 && size_t(line) < shown.size())
        QGuiApplication::clipboard()->setText(QString::fromStdString(shown[size_t(line)].line));
}

bool ProblemsPanel::event(QEvent *event)
{
    // Joining a window rebuilds the chain of the panel's widgets, so the
    // close button is put after the list each time.
    if (event->type() == QEvent::ParentChange && lines && close)
        QWidget::setTabOrder(lines, close);
    return QDockWidget::event(event);
}

// The window's own Esc (find's) and Ctrl+C (the view's row) would take the
// keys before the list sees them.
bool ProblemsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Other objects and all other event types pass through unchanged.
    if (watched != lines ||
        (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QDockWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is masked out, so keypad Enter counts as plain Enter.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool escape = key->key() == Qt::Key_Escape && plain;
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && plain;
    const bool copying = key->matches(QKeySequence::Copy);
    if (!escape && !enter && !copying)
        return QDockWidget::eventFilter(watched, event);
    // Accepting the ShortcutOverride keeps the window's shortcut from firing and lets the KeyPress
    // reach this filter, which then acts on it.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (escape)
        emit closeWanted();
    else if (enter) {
        // Enter both reports the row and opens the file.
        choose(lines->currentItem());
        openInEditor(lines->currentRow());
    } else
        copy(lines->currentRow());
    // The key is consumed, so the list does not handle it as well.
    return true;
}
