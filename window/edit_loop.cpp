#include "edit_loop.h"

#include <algorithm>

#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "mod_inputs.h"
#include "mod_paths.h"
#include "mod_watch.h"
#include "navigator.h"
#include "problems_panel.h"
#include "qt_picture_decoder.h"
#include "startup_error.h"
#include "translation.h"
#include "window_operations.h"

EditLoop::EditLoop(WindowOperations &window, Navigator *navigator, bool startFailed,
                   QObject *parent)
    : QObject(parent), window(window), navigator(navigator), modFolder(WorkingFolder())
{
    auto *reloadNow = new QAction(this);
    reloadNow->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    connect(reloadNow, &QAction::triggered, this, &EditLoop::reload);
    window.addKey(reloadNow);

    problems = new QAction(Translated("EditLoop", "Mod problems…"), this);
    problems->setShortcut(QKeySequence(Qt::Key_F8));
    // Checked while the list is open: the menu shows that choosing it closes.
    problems->setCheckable(true);
    connect(problems, &QAction::triggered, this, &EditLoop::toggleProblems);
    window.addKey(problems);
    navigator->offerInEveryMenu(problems);

    // The watches wait for the first paint: a start pays nothing for them.
    window.afterNextPaint(this, [this] { startWatching(); });

    if (startFailed)
        openProblems(true);
}

void EditLoop::startWatching()
{
    if (watch)
        return;
    watch = new ModWatch(this);
    connect(watch, &ModWatch::settled, this, &EditLoop::settled);
    // As the start read them: a change made since is seen at the first
    // settling.
    inputs = window.inputsRead();
    iconsShown = inputs.icons;
    watchFolders(inputs, folderThere);
}

// Editors' swap and backup files, a build in a sibling folder, a file only
// opened: the folders change often while the views' files do not. The icons
// looked at are those the last reading met, whatever it ended in.
void EditLoop::settled()
{
    const bool there = followFolder();
    ModInputs now = ModInputsWith(inputs.iconPaths);
    watchFolders(now, there);
    if (there != folderThere || now.definitions != inputs.definitions || now.icons != inputs.icons)
        reloadFrom(std::move(now.definitions));
}

void EditLoop::reload()
{
    const bool there = followFolder();
    const ModInputs now = ModInputsWith(inputs.iconPaths);
    const bool unchanged =
        there == folderThere && now.definitions == inputs.definitions && now.icons == inputs.icons;
    reloadFrom(DefinitionFileStates());
    // An error says more in the problems list, which it opens.
    if (panel && panel->isVisible() && panelOpenedByItself)
        return;
    showNotice(unchanged ? Translated("EditLoop", "Nothing changed: the files are as read")
                         : Translated("EditLoop", "The files were read again"));
}

void EditLoop::showNotice(const QString &text)
{
    QWidget *view = window.frontView();
    if (!reloadNotice) {
        reloadNotice = new QLabel(view->window());
        reloadNotice->setAutoFillBackground(true);
        reloadNotice->setFrameShape(QFrame::StyledPanel);
        reloadNotice->setMargin(4);
        reloadNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
        noticeTimer = new QTimer(this);
        noticeTimer->setSingleShot(true);
        connect(noticeTimer, &QTimer::timeout, reloadNotice, &QWidget::hide);
    }
    reloadNotice->setText(text);
    reloadNotice->adjustSize();
    // At the bottom left of the view in front, inside it whatever its size.
    const QPoint corner = view->mapTo(view->window(), QPoint(0, view->height()));
    reloadNotice->move(corner.x() + 8, std::max(0, corner.y() - reloadNotice->height() - 8));
    reloadNotice->show();
    reloadNotice->raise();
    noticeTimer->start(NoticeTime);
}

bool EditLoop::followFolder()
{
    // A window opened where no path led (its folder deleted first) stays.
    return modFolder.empty() || FollowModFolder(modFolder);
}

void EditLoop::watchFolders(const ModInputs &read, bool there)
{
    if (there) {
        watch->watch(read.folders);
        return;
    }
    // The first folder on the way down to the mod's path that is missing.
    const std::string above = NearestExistingFolder(modFolder);
    const size_t from = above == "/" ? 1 : above.size() + 1;
    const size_t to = modFolder.find('/', from);
    watch->watch(read.folders, ModWatch::Entry{above, modFolder.substr(from, to == std::string::npos
                                                                                 ? std::string::npos
                                                                                 : to - from)});
}

// `before`: the definition files as they were before reading. A change made
// while they are read shows as a difference at the next settling, and is
// read then.
void EditLoop::reloadFrom(std::vector<FileState> before)
{
    // The folder at the mod's path is read, should it be another than the
    // one the window read last; with none there (the folder moved away), the
    // one it read. A mod folder whose sys folder went (deleted, renamed, its
    // branch switched) keeps its views: it is taken as an error, not as a
    // mod without definitions, and the list says so.
    folderThere = followFolder();
    ModReading reading;
    if (HasSysFolder()) {
        reading = window.readModAgain(std::move(before), iconsShown, problemsOpen());
    } else {
        reading.error = QString();
        reading.inputs = CurrentModInputs(std::move(before));
    }
    const bool clean = !reading.error;
    // The old rows and texts were freed, the new made among their gaps: the
    // free pages go back to the system once the window is painted (a timer
    // of no delay would come before the paint, which Qt posts with a lower
    // priority), or the process would keep the largest it ever was.
    window.afterNextPaint(this, [] { malloc_trim(0); });
    inputs = std::move(reading.inputs);
    if (clean)
        iconsShown = inputs.icons;
    if (watch)
        watchFolders(inputs, folderThere);

    if (!clean)
        openProblems(!problemsOpen() || panelOpenedByItself, std::move(reading.problems));
    else if (problemsOpen() && panelOpenedByItself)
        closeProblems();
    else if (problemsOpen())
        openProblems(false, std::move(reading.problems));
    emit reloaded(clean);
}

void EditLoop::showProblems()
{
    openProblems(false);
    panel->list()->setFocus(Qt::ShortcutFocusReason);
}

void EditLoop::toggleProblems()
{
    if (problemsOpen())
        closeProblems();
    else
        showProblems();
}

bool EditLoop::problemsOpen() const
{
    return panel && panel->isVisible();
}

void EditLoop::openProblems(bool byItself, std::optional<std::vector<ReportedProblem>> found)
{
    if (!panel) {
        panel = new ProblemsPanel;
        // A few lines high: the views keep most of the window.
        window.addBottomPanel(panel, panel->fontMetrics().height() * 8);
        // The focus stays in the list, to go through the problems one by one.
        connect(panel, &ProblemsPanel::rowWanted, this, [this](int32_t item, int32_t combination) {
            if (combination == 0 || !navigator->showCombination(combination))
                navigator->showItem(item);
            panel->list()->setFocus(Qt::OtherFocusReason);
        });
        connect(panel, &ProblemsPanel::closeWanted, this, &EditLoop::closeProblems);
    }
    if (!found) {
        // The window has an application object, so metafiles need no other.
        QtPictureDecoder pictures;
        found = CheckMod({}, pictures);
    }
    panel->setProblems(*found);
    panelOpenedByItself = byItself;
    panel->show();
    problems->setChecked(true);
}

void EditLoop::closeProblems()
{
    // The keys go on in the view in front rather than nowhere.
    const bool focused = panel->isAncestorOf(QApplication::focusWidget());
    panel->hide();
    panelOpenedByItself = false;
    problems->setChecked(false);
    if (focused)
        window.frontView()->setFocus(Qt::OtherFocusReason);
}
