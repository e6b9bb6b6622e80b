/*
 * Helpers shared by the window tests. They find the item and combination sheets inside the main
 * form, give checked access to single controls, and hide and then restore the editor environment
 * variables. They also provide a shell script that acts as an editor and records its arguments, a
 * watcher that answers modal message boxes, menu search, and picking a text by the tests' message
 * language.
 */
#include "window_fixtures.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

#include "control_sheet.h"
#include "main_window.h"
#include "timage.h"
#include "tlabel.h"
#include "translation.h"
#include "window_parts.h"

ControlSheet *ItemSheet(const TForm1 &form)
{
    // qobject_cast yields null when the scroll box holds some other widget.
    return qobject_cast<ControlSheet *>(WindowParts(form).ScrollBox1->widget());
}

ControlSheet *CombinationSheet(const TForm1 &form)
{
    // As a user finds it: its rows are all made before anybody can look.
    auto *sheet = qobject_cast<ControlSheet *>(WindowParts(form).ScrollBox2->widget());
    // Rows not yet made would be missing from controlCount, so they are all completed before the
    // sheet is handed out.
    sheet->completeRows();
    return sheet;
}

TLabel *LabelAt(ControlSheet *sheet, int index)
{
    auto *label = sheet->control(index)->as<TLabel>();
    // EXPECT_NE fails the test but carries on, so callers can still get null back.
    EXPECT_NE(label, nullptr) << "control " << index << " is no label";
    return label;
}

TImage *ImageAt(ControlSheet *sheet, int index)
{
    auto *image = sheet->control(index)->as<TImage>();
    EXPECT_NE(image, nullptr) << "control " << index << " is no image";
    return image;
}

namespace {
// The destructor restores by index into this array, so its order must match saved.
const char *const EditorVariableNames[] = {"VISUAL", "EDITOR"};
}

EditorVariables::EditorVariables()
{
    for (const char *variable : EditorVariableNames) {
        // An unset variable is stored as nullopt, which keeps it apart from one that is set but
        // empty when it is restored.
        saved.push_back(qEnvironmentVariableIsSet(variable)
                            ? std::optional<QByteArray>(qgetenv(variable))
                            : std::nullopt);
        qunsetenv(variable);
    }
}

EditorVariables::~EditorVariables()
{
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            qputenv(EditorVariableNames[i], *saved[i]);
        else
            qunsetenv(EditorVariableNames[i]);
    }
}

void WriteRecordingEditor()
{
    QFile script(QStringLiteral("editor.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes to arguments.part and then renames it. Because RecordedArguments waits
    // only for "arguments" to exist, it never reads a half-written list. The file lies beside the
    // script, which is in the working directory, so the relative path in RecordedArguments finds
    // it.
    script.write("#!/bin/sh\n"
                 "out=\"$(dirname \"$0\")/arguments\"\n"
                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$out.part\"\n"
                 "mv \"$out.part\" \"$out\"\n");
    script.close();
    // Execute permission lets the tests launch it as an editor.
    QFile::setPermissions(QStringLiteral("editor.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString RecordingEditor()
{
    return QDir::current().absoluteFilePath(QStringLiteral("editor.sh"));
}

QStringList RecordedArguments()
{
    QFile file(QStringLiteral("arguments"));
    // qWaitFor keeps processing events while it waits, for up to 10000 ms.
    if (!QTest::qWaitFor([&file] { return file.exists(); }, 10000) ||
        !file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Each argument ends in a newline, so split leaves one empty string at the end. With no
    // arguments the file is empty and the list comes back empty.
    lines.removeLast();
    // Removing the file makes a later call wait for a fresh run.
    file.remove();
    return lines;
}

MessageBoxWatcher::MessageBoxWatcher()
{
    // A modal box runs its own event loop, and this timer keeps firing inside it every 5 ms.
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box that is not visible yet is left for a later tick.
        if (!box || !box->isVisible())
            return;
        seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        // Boxes without an OK button are closed by reject instead.
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    poll.start();
}

QAction *SearchMenu(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        // The search is depth first, so the first match in menu order wins, even inside an earlier
        // submenu.
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction *found = SearchMenu(action->menu(), text))
                return found;
    }
    return nullptr;
}

QAction *FindMenuItem(const QMenu *menu, const QString &text)
{
    QAction *found = SearchMenu(menu, text);
    if (!found)
        ADD_FAILURE() << "no menu item " << text.toStdString();
    return found;
}

QString Said(const char *russian, const char *english)
{
    return QString::fromUtf8(MessageLanguage() == "ru" ? russian : english);
}

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
