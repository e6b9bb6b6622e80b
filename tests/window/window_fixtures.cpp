#include "window_fixtures.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>

#include "control_sheet.h"
#include "main_window.h"
#include "timage.h"
#include "tlabel.h"
#include "translation.h"
#include "window_parts.h"

ControlSheet *ItemSheet(const TForm1 &form)
{
    return qobject_cast<ControlSheet *>(WindowParts(form).ScrollBox1->widget());
}

ControlSheet *CombinationSheet(const TForm1 &form)
{
    // As a user finds it: its rows are all made before anybody can look.
    auto *sheet = qobject_cast<ControlSheet *>(WindowParts(form).ScrollBox2->widget());
    sheet->completeRows();
    return sheet;
}

TLabel *LabelAt(ControlSheet *sheet, int index)
{
    auto *label = sheet->control(index)->as<TLabel>();
    EXPECT_NE(label, nullptr) << "control " << index << " is no label";
    return label;
}

TImage *ImageAt(ControlSheet *sheet, int index)
{
    auto *image = sheet->control(index)->as<TImage>();
    EXPECT_NE(image, nullptr) << "control " << index << " is no image";
    return image;
}

MessageBoxWatcher::MessageBoxWatcher()
{
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    poll.start();
}

QString Said(const char *russian, const char *english)
{
    return QString::fromUtf8(MessageLanguage() == "ru" ? russian : english);
}

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
