#include <QScreen>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "definitions.h"
#include "edit_loop.h"
#include "find_and_keys.h"
#include "find_bar.h"
#include "main_window.h"
#include "mod_folder.h"
#include "problems_panel.h"
#include "window_fixtures.h"
#include "window_parts.h"

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDefinitions(); }
    ModFolder mod;
};

TEST_F(MainWindowTest, FrameAsTheFormDescribesIt)
{
    TForm1 form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kettrow Stranded II Ver 1.0"));
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_EQ(form.centralWidget(), WindowParts(form).PageControl1);
    // As described on a screen that holds it; a smaller one (the offscreen
    // screen is 800 pixels wide, 640 at a scale of 1.25) keeps it within, all
    // but the frame, which is not known before the window is shown.
    const QRect available = form.screen()->availableGeometry();
    const QSize frame = form.frameGeometry().size() - form.size();
    if (available.width() >= 694 + frame.width() &&
        available.height() >= 569 + form.menuBar()->height() + frame.height())
        EXPECT_EQ(WindowParts(form).PageControl1->size(), QSize(694, 569));
    else
        EXPECT_TRUE(form.width() <= available.width() && form.height() <= available.height())
            << form.width() << " x " << form.height();
    EXPECT_EQ(form.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(form.font().pixelSize(), 11);

    ASSERT_EQ(WindowParts(form).PageControl1->count(), 2);
    EXPECT_EQ(WindowParts(form).PageControl1->widget(0), WindowParts(form).TabSheet1);
    EXPECT_EQ(WindowParts(form).PageControl1->tabText(0), Said("Предметы", "Items"));
    EXPECT_EQ(WindowParts(form).PageControl1->widget(1), WindowParts(form).TabSheet2);
    EXPECT_EQ(WindowParts(form).PageControl1->tabText(1), Said("Комбинации", "Combinations"));
    EXPECT_EQ(WindowParts(form).PageControl1->currentWidget(), WindowParts(form).TabSheet1);
    EXPECT_TRUE(WindowParts(form).TabSheet1->isAncestorOf(WindowParts(form).ScrollBox1));
    EXPECT_TRUE(WindowParts(form).TabSheet2->isAncestorOf(WindowParts(form).ScrollBox2));
    EXPECT_EQ(WindowParts(form).ScrollBox1->size(), WindowParts(form).TabSheet1->size());
}

// What opens at the window's bottom, the find bar and the problems list, stays
// in sight with it on any screen at any scale (window.scaled-twice runs this
// at a scale of 2): the window within the screen's available area, each part
// within the window and given at least the height it needs.
TEST_F(MainWindowTest, FindBarAndProblemsListInSight)
{
    TForm1 form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The frame is known once the window is shown; it fits after its first
    // paint.
    QTest::qWait(50);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    // The bar at its widest: a text found nowhere shows both the count and
    // "Not found".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("nowhere"));
    ASSERT_TRUE(WindowParts(form).findAndKeys->findBar()->notFoundShown());
    ASSERT_FALSE(WindowParts(form).findAndKeys->findBar()->countText().isEmpty());
    WindowParts(form).editLoop->showProblems();
    QApplication::processEvents();

    const QRect available = form.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(form.frameGeometry()))
        << form.geometry().x() << "," << form.geometry().y() << " " << form.width() << " x "
        << form.height() << " on " << available.width() << " x " << available.height();
    const std::pair<const char *, QWidget *> parts[] = {
        {"find bar", WindowParts(form).findAndKeys->findArea()},
        {"problems list", WindowParts(form).editLoop->problemsPanel()},
    };
    for (const auto &[name, part] : parts) {
        SCOPED_TRACE(name);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->isVisible());
        const QRect inWindow(part->mapTo(&form, QPoint(0, 0)), part->size());
        EXPECT_TRUE(form.rect().contains(inWindow))
            << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << " x "
            << inWindow.height() << " in " << form.width() << " x " << form.height();
        EXPECT_GE(part->height(), part->minimumSizeHint().height());
    }
}

TEST_F(MainWindowTest, MenuHasFileExitAndAboutWithoutSubItems)
{
    TForm1 form;
    EXPECT_EQ(form.menuBar(), WindowParts(form).MainMenu1);
    const QList<QAction *> top = WindowParts(form).MainMenu1->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0], WindowParts(form).N1->menuAction());
    EXPECT_EQ(WindowParts(form).N1->title(), Said("Файл", "File"));
    ASSERT_EQ(WindowParts(form).N1->actions().size(), 1);
    EXPECT_EQ(WindowParts(form).N1->actions()[0], WindowParts(form).N2);
    EXPECT_EQ(WindowParts(form).N2->text(), Said("Выход", "Exit"));
    EXPECT_EQ(top[1], WindowParts(form).N3);
    EXPECT_EQ(WindowParts(form).N3->text(), Said("О программе", "About"));
    EXPECT_EQ(WindowParts(form).N3->menu(), nullptr);
}

// Written out whole, as the box shows it: line breaks "\n\r\n\r", then 16
// and 57 spaces of indent. Under a Russian locale the original program's
// words; under another, English ones that fit an installed program.
TEST_F(MainWindowTest, AboutTextIsExact)
{
    const QString expected = Said(
        "Программа для определения предметов и их комбинаций для Stranded II и модов\n\r\n\r"
        "                "
        "Поместите программу в папку с модом. Пример \"mods/Stranded II\"\n\r\n\r"
        "                                                         "
        "Автор Vaskrel",
        "A program to look up the items and their combinations of Stranded II and its mods"
        "\n\r\n\r                "
        "Start it with the mod's folder, for example kettrow \"mods/Stranded II\", or inside it"
        "\n\r\n\r                                                         "
        "Author Vaskrel");
    EXPECT_EQ(TForm1::AboutText(), expected);
}

TEST_F(MainWindowTest, AboutShowsAPlainBoxAnyNumberOfTimes)
{
    TForm1 form;
    form.show();
    MessageBoxWatcher watcher;
    WindowParts(form).N3->trigger();
    WindowParts(form).N3->trigger();
    ASSERT_EQ(watcher.boxes().size(), 2u);
    for (const MessageBoxWatcher::Seen &box : watcher.boxes()) {
        EXPECT_EQ(box.title, QStringLiteral("Kettrow"));
        EXPECT_EQ(box.text, TForm1::AboutText());
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
    }
    EXPECT_TRUE(form.isVisible());
}

// Each line of the About text on one line of the box, the box wide enough
// for the longest.
TEST_F(MainWindowTest, AboutShowsItsLinesUnwrapped)
{
    TForm1 form;
    form.show();
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen = true;
        poll.stop();
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            EXPECT_EQ(label->text(), TForm1::AboutText());
            EXPECT_FALSE(label->wordWrap());
            // The text's lines as the box breaks them: at CR LF, at LF and at CR.
            const QStringList lines =
                TForm1::AboutText().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
            ASSERT_EQ(lines.size(), 7);
            const QFontMetrics metrics(label->font());
            int longest = 0;
            for (const QString &line : lines)
                longest = std::max(longest, metrics.horizontalAdvance(line));
            EXPECT_GE(label->contentsRect().width(), longest);
            EXPECT_TRUE(box->rect().contains(label->geometry())) << "the box is too small";
            // No line broken in two: a wrap would add an eighth line.
            EXPECT_LT(label->height(), (lines.size() + 1) * metrics.lineSpacing());
        } else {
            ADD_FAILURE() << "the box has no text label";
        }
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    WindowParts(form).N3->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(MainWindowTest, ExitClosesTheWindowWhichEndsTheEventLoop)
{
    // As in the program; the other tests' windows come and go without it.
    QApplication::setQuitOnLastWindowClosed(true);
    TForm1 form;
    form.show();
    QTimer::singleShot(0, &form, [&form] { WindowParts(form).N2->trigger(); });
    // Should the loop not end, this ends it with another code; it goes with
    // the window, or it would end a later test's modal box, 10 s on.
    QTimer::singleShot(10000, &form, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form.isVisible());
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace
