#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The find bar's face: a field for the text and a place that says when
// nothing matches. It searches nothing itself; whoever shows it answers its
// signals.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *field() const { return edit; }
    // Shows or hides "Не найдено".
    void setNotFound(bool notFound);
    bool notFoundShown() const;

signals:
    void textChanged(const QString &text);
    // Enter: the next match; Shift+Enter: the previous one.
    void nextWanted();
    void previousWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit;
    QLabel *notFound;
};
