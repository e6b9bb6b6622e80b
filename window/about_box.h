#pragma once

#include <QMessageBox>

// The About box. Qt's box wraps a text wider than a limit of its own, which
// broke the second line inside "mods/ Stranded II"; this one shows the lines
// as the text has them, growing to fit, as on Windows.
class AboutBox : public QMessageBox {
public:
    AboutBox(const QString &title, const QString &text, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
};
