#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QMessageBox>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "picture_fixtures.h"

class ControlSheet;
class QAction;
class QMenu;
class TForm1;
class TImage;
class TLabel;

// Tests' failures show texts as text.
void PrintTo(const QString &text, std::ostream *out);

// A text of the program's own as the tests' locale has it: Russian under a
// Russian locale, else English.
QString Said(const char *russian, const char *english);

// The item with `text` in the menu or its submenus: null when there is none,
// FindMenuItem failing the test then.
QAction *SearchMenu(const QMenu *menu, const QString &text);
QAction *FindMenuItem(const QMenu *menu, const QString &text);

ControlSheet *ItemSheet(const TForm1 &form);
ControlSheet *CombinationSheet(const TForm1 &form);

TLabel *LabelAt(ControlSheet *sheet, int index); // fails the test if not a label
TImage *ImageAt(ControlSheet *sheet, int index); // fails the test if not an image

// VISUAL and EDITOR, which name the modder's editor: unset while it lives,
// as the tests set them then, and put back as they were when it goes.
class EditorVariables {
public:
    EditorVariables();
    ~EditorVariables();
    EditorVariables(const EditorVariables &) = delete;
    EditorVariables &operator=(const EditorVariables &) = delete;

private:
    std::vector<std::optional<QByteArray>> saved;
};

// An editor that writes the arguments it was given, one a line, beside
// itself: "editor.sh" in the working directory, written by
// WriteRecordingEditor. RecordedArguments waits up to 10 s for it to have
// run and takes what it wrote; empty when it never ran.
void WriteRecordingEditor();
QString RecordingEditor(); // its absolute path
QStringList RecordedArguments();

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
