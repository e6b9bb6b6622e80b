#pragma once

#include <ostream>
#include <string>

#include <QColor>
#include <QMessageBox>
#include <QSize>
#include <QString>
#include <QTimer>

#include "picture_fixtures.h"

class ControlSheet;
class TForm1;
class TImage;
class TLabel;

// Tests' failures show texts as text.
void PrintTo(const QString &text, std::ostream *out);

// A text of the program's own as the tests' locale has it: Russian under a
// Russian locale, else English.
QString Said(const char *russian, const char *english);

ControlSheet *ItemSheet(const TForm1 &form);
ControlSheet *CombinationSheet(const TForm1 &form);

TLabel *LabelAt(ControlSheet *sheet, int index); // fails the test if not a label
TImage *ImageAt(ControlSheet *sheet, int index); // fails the test if not an image

// Answers every modal message box that opens while it lives, as a user
// would, pressing OK, and remembers what each one showed.
class MessageBoxWatcher {
public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };

    MessageBoxWatcher();
    const std::vector<Seen> &boxes() const { return seen; }

private:
    QTimer poll;
    std::vector<Seen> seen;
};
