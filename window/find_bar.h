#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The find bar's face: a field for the text, a toggle between jumping to
// the matches and showing only them (the filter), how many rows match, and
// a place that says when nothing matches. It searches nothing itself;
// whoever shows it answers its signals.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *field() const { return edit; }
    // Shows or hides "Не найдено".
    void setNotFound(bool notFound);
    bool notFoundShown() const;
    // "12 of 340": how many of the view's rows match; hidden for none.
    void setCount(int matches, int rows);
    void hideCount();
    QString countText() const;
    // The filter's toggle, set without a filterToggled.
    void setFilter(bool on);
    bool filterOn() const;
    QToolButton *filterButton() const { return filter; }

signals:
    void textChanged(const QString &text);
    // Enter: the next match; Shift+Enter: the previous one.
    void nextWanted();
    void previousWanted();
    // The user switched the filter on or off.
    void filterToggled(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit;
    QLabel *notFound;
    QLabel *count;
    QToolButton *filter;
};
