/*
 * Builds the find bar's row: a caption, the text field, the filter toggle, a match count and a red
 * "Not found" label, the last two hidden until the caller sets them. The field's text changes and
 * the toggle's changes are passed on as the bar's own signals. An event filter on the field turns
 * Enter and Shift+Enter into nextWanted and previousWanted. Whoever runs the search pushes its
 * results back through setCount, hideCount, setNotFound and setFilter, and reads them through the
 * matching getters.
 */
#include "find_bar.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "translation.h"

namespace {

// The field asks for room for a fair search text but gives it up before the
// bar would widen the window past a small screen: the bar at its widest
// (count and "Not found" shown) fits a window 400 logical pixels wide.
class FindField : public QLineEdit {
public:
    QSize sizeHint() const override
    {
        QSize hint = QLineEdit::sizeHint();
        // The larger of the base hint and 240 wins: a base hint of 180 becomes 240, while one of
        // 300 stays 300.
        hint.setWidth(std::max(hint.width(), 240));
        return hint;
    }
};

} // namespace

FindBar::FindBar(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    auto *caption = new QLabel(Translated("FindBar", "Find:"));
    edit = new FindField;
    edit->setClearButtonEnabled(true);
    // Lets the layout shrink the field to 96 pixels, below the width its hint asks for, when the
    // window is too narrow for that hint.
    edit->setMinimumWidth(96);
    edit->setToolTip(Translated("FindBar", "Enter, F3: next; Shift+F3: previous; Esc: close"));
    caption->setBuddy(edit);
    notFound = new QLabel(Translated("FindBar", "Not found"));
    // BrightText is set to red only in this label's own palette, so no other widget changes
    // colour.
    notFound->setForegroundRole(QPalette::BrightText);
    QPalette warning = notFound->palette();
    warning.setColor(QPalette::BrightText, QColor(255, 0, 0));
    notFound->setPalette(warning);
    notFound->hide();
    filter = new QToolButton;
    filter->setText(Translated("FindBar", "Filter"));
    filter->setCheckable(true);
    filter->setToolTip(
        Translated("FindBar", "Show only the rows that match (Ctrl+Shift+F); Esc: all rows again"));
    count = new QLabel;
    count->hide();
    layout->addWidget(caption);
    layout->addWidget(edit);
    layout->addWidget(filter);
    layout->addWidget(count);
    layout->addWidget(notFound);
    layout->addStretch();

    edit->installEventFilter(this);
    // Signal to signal: the bar re-emits the field's textChanged with the same text.
    connect(edit, &QLineEdit::textChanged, this, &FindBar::textChanged);
    // toggled fires both for clicks and for setChecked, so setFilter has to block it to keep
    // programmatic changes silent.
    connect(filter, &QToolButton::toggled, this, &FindBar::filterToggled);
}

void FindBar::setCount(int matches, int rows)
{
    count->setText(Translated("FindBar", "%1 of %2").arg(matches).arg(rows));
    count->show();
}

void FindBar::hideCount()
{
    count->hide();
}

QString FindBar::countText() const
{
    // A hidden count yields a null string rather than the stale text the label still holds.
    return count->isHidden() ? QString() : count->text();
}

void FindBar::setFilter(bool on)
{
    // The blocker suppresses toggled only for this one setChecked and is released at the end of
    // the scope.
    const QSignalBlocker quiet(filter);
    filter->setChecked(on);
}

bool FindBar::filterOn() const
{
    return filter->isChecked();
}

QString FindBar::text() const
{
    return edit->text();
}

void FindBar::setNotFound(bool shown)
{
    notFound->setVisible(shown);
}

bool FindBar::notFoundShown() const
{
    // Uses isHidden, not isVisible, so the label's own state is reported even while the bar itself
    // is hidden.
    return !notFound->isHidden();
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Return comes from the main keyboard and Key_Enter from the keypad; both are handled
        // alike.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                emit previousWanted();
            else
                emit nextWanted();
            // Consuming the key keeps QLineEdit from handling Enter itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
