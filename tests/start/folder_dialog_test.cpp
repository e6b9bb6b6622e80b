// The folder dialog as a user answers it: where it starts, what it enters,
// and the question before a folder that is no mod, in both languages.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "folder_dialog.h"
#include "mod_folder.h"
#include "translation.h"

namespace fs = std::filesystem;

namespace {

// Answers the dialogs that open, one step each, as a user would, and notes
// where each folder dialog started and what each question said.
class User {
public:
    using Step = std::function<void(QWidget *)>;

    // Polls every 20 ms for the modal widget on top. The timer fires inside each dialog's own
    // modal loop, so steps are taken while ChooseModFolder is still blocked in it.
    explicit User(std::deque<Step> steps) : steps(std::move(steps))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start(20);
    }

    // ASSERT_NE returns only from this lambda, so a widget that is no folder dialog fails the test
    // but is left open.
    static Step Choose(const QString &folder)
    {
        return [folder](QWidget *shown) {
            auto *dialog = qobject_cast<QFileDialog *>(shown);
            ASSERT_NE(dialog, nullptr) << "no folder dialog";
            dialog->setDirectory(folder);
            static_cast<QDialog *>(dialog)->accept();
        };
    }
    // Rejects whatever is shown, whether a folder dialog or a question.
    static Step Cancel()
    {
        return [](QWidget *shown) { static_cast<QDialog *>(shown)->reject(); };
    }
    static Step Answer(QMessageBox::StandardButton button)
    {
        return [button](QWidget *shown) {
            auto *box = qobject_cast<QMessageBox *>(shown);
            ASSERT_NE(box, nullptr) << "no question";
            box->button(button)->click();
        };
    }

    QStringList started; // each folder dialog's folder
    QStringList asked;   // each question's text

private:
    // Takes one step for each new modal widget. A widget already answered can still be the active
    // modal one on the next tick, before its loop has returned, and must not get a second step.
    // Once the steps run out, anything else that opens is left alone.
    void answer()
    {
        QWidget *shown = QApplication::activeModalWidget();
        if (!shown || steps.empty() || shown == last)
            return;
        last = shown;
        // The path is made canonical so that it matches the expectations built from
        // Canonical(mod.Root()), even where the root lies behind a symbolic link.
        if (auto *dialog = qobject_cast<QFileDialog *>(shown))
            started << QDir(dialog->directory()).canonicalPath();
        if (auto *box = qobject_cast<QMessageBox *>(shown))
            asked << box->text();
        Step step = std::move(steps.front());
        steps.pop_front();
        step(shown);
        // A dialog reopened is a new one for the user, though Qt may reuse it.
        if (!shown->isVisible())
            last = nullptr;
    }

    std::deque<Step> steps;
    QTimer timer;
    QWidget *last = nullptr;
};

// fs::canonical throws when the path does not exist, so it is only given folders that SetUp made.
QString Canonical(const fs::path &path)
{
    return QString::fromStdString(fs::canonical(path).string());
}

class FolderDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mod.Write("mod/sys/items.inf", "id=1\r\nname=Stone\r\n");
        mod.MakeFolder("empty");
        mod.MakeFolder("here");
        // Three folders: mod holds sys/items.inf, empty holds nothing, and here is the working
        // directory that every case starts from.
        fs::current_path(mod.Root() / "here");
    }

    ModFolder mod;
};

TEST_F(FolderDialogTest, StartsInTheWorkingDirectoryAndAsksBeforeAFolderThatIsNoMod)
{
    const QString root = Canonical(mod.Root());
    // This is the question for the empty folder, in the language LoadTranslation chose; every case
    // that asks anything asks this one.
    const QString question =
        QString::fromUtf8(MessageLanguage() == "ru"
                              ? "В папке %1 нет папки sys: это не папка мода. Всё равно открыть её?"
                              : "The folder %1 holds no sys folder, so it is no mod folder. Open "
                                "it anyway?")
            .arg(root + "/empty");
    // questions is how many times that question must have been asked. In the refused case the
    // dialog reopens at empty, so started holds two folders and the working directory stays here.
    struct Case {
        const char *name;
        std::deque<User::Step> steps;
        bool chosen;
        const char *folder; // the working directory afterwards
        QStringList started;
        int questions;
    } cases[] = {
        {"a mod folder is entered at once",
         {User::Choose(root + "/mod")},
         true,
         "mod",
         {root + "/here"},
         0},
        {"a folder that is no mod, opened all the same",
         {User::Choose(root + "/empty"), User::Answer(QMessageBox::Open)},
         true,
         "empty",
         {root + "/here"},
         1},
        {"a folder that is no mod, refused: asked again from there, then cancelled",
         {User::Choose(root + "/empty"), User::Answer(QMessageBox::Cancel), User::Cancel()},
         false,
         "here",
         {root + "/here", root + "/empty"},
         1},
    };
    // The working directory is reset for each case, because the first two cases move it into the
    // chosen folder.
    for (Case &test : cases) {
        SCOPED_TRACE(test.name);
        fs::current_path(mod.Root() / "here");
        // The User's timer ends with the iteration, so no step of one case can answer another
        // case's dialog.
        User user(std::move(test.steps));
        EXPECT_EQ(ChooseModFolder(), test.chosen);
        EXPECT_EQ(Canonical(fs::current_path()), root + "/" + test.folder);
        EXPECT_EQ(user.started, test.started);
        EXPECT_EQ(user.asked, QStringList(test.questions, question));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // This is set before QApplication is built, since the platform is read when it starts, so the
    // tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    LoadTranslation(KETTROW_TRANSLATIONS);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
