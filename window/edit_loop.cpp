#include "edit_loop.h"

#include <malloc.h>

#include <QAction>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "first_paint.h"
#include "main_window.h"
#include "mod_paths.h"
#include "mod_watch.h"
#include "navigator.h"
#include "problems_panel.h"
#include "qt_picture_decoder.h"
#include "startup_error.h"
#include "translation.h"

EditLoop::EditLoop(TForm1 *window, Navigator *navigator, bool startFailed)
    : QObject(window), window(window), navigator(navigator)
{
    auto *reloadNow = new QAction(window);
    reloadNow->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    connect(reloadNow, &QAction::triggered, this, &EditLoop::reload);
    window->addAction(reloadNow);

    problems = new QAction(Translated("EditLoop", "Mod problems…"), window);
    problems->setShortcut(QKeySequence(Qt::Key_F8));
    connect(problems, &QAction::triggered, this, &EditLoop::showProblems);
    window->addAction(problems);
    navigator->offerInEveryMenu(problems);

    // The watches wait for the first paint: a start pays nothing for them.
    CallAfterFirstPaint(window->ScrollBox1->viewport(), this, [this] { startWatching(); });

    if (startFailed)
        openProblems(true);
}

void EditLoop::startWatching()
{
    if (watch)
        return;
    watch = new ModWatch(this);
    connect(watch, &ModWatch::settled, this, &EditLoop::settled);
    inputs = CurrentModInputs();
    watch->watch(inputs.folders);
}

// Editors' swap and backup files, a build in a sibling folder, a file only
// opened: the folders change often while the views' files do not.
void EditLoop::settled()
{
    ModInputs now = CurrentModInputs();
    watch->watch(now.folders);
    if (now.definitions != inputs.definitions || now.icons != inputs.icons)
        reloadFrom(std::move(now.definitions));
}

void EditLoop::reload()
{
    reloadFrom(DefinitionFileStates());
}

// `before`: the definition files as they were before reading. A change made
// while they are read shows as a difference at the next settling, and is
// read then.
void EditLoop::reloadFrom(std::vector<FileState> before)
{
    // A mod folder whose sys folder went (deleted, renamed, the whole folder
    // moved away) keeps its views: it is taken as an error, not as a mod
    // without definitions.
    const bool clean = HasSysFolder() && !window->Reload();
    // The old rows and texts were freed, the new made among their gaps: the
    // free pages go back to the system once the window is painted, or the
    // process would keep the largest it ever was.
    QTimer::singleShot(0, this, [] { malloc_trim(0); });
    inputs = CurrentModInputs();
    inputs.definitions = std::move(before);
    if (watch)
        watch->watch(inputs.folders);

    if (!clean)
        openProblems(!problemsOpen() || panelOpenedByItself);
    else if (problemsOpen() && panelOpenedByItself)
        closeProblems();
    else if (problemsOpen())
        openProblems(false);
    emit reloaded(clean);
}

void EditLoop::showProblems()
{
    openProblems(false);
    panel->list()->setFocus(Qt::ShortcutFocusReason);
}

bool EditLoop::problemsOpen() const
{
    return panel && panel->isVisible();
}

void EditLoop::openProblems(bool byItself)
{
    if (!panel) {
        panel = new ProblemsPanel(window);
        window->addDockWidget(Qt::BottomDockWidgetArea, panel);
        // A few lines high: the views keep most of the window.
        window->resizeDocks({panel}, {panel->fontMetrics().height() * 8}, Qt::Vertical);
        // The focus stays in the list, to go through the problems one by one.
        connect(panel, &ProblemsPanel::rowWanted, this, [this](int32_t item, int32_t combination) {
            if (combination == 0 || !navigator->showCombination(combination))
                navigator->showItem(item);
            panel->list()->setFocus(Qt::OtherFocusReason);
        });
    }
    // The window has an application object, so metafiles need no other.
    QtPictureDecoder pictures;
    panel->setProblems(CheckMod({}, pictures));
    panelOpenedByItself = byItself;
    panel->show();
}

void EditLoop::closeProblems()
{
    panel->hide();
    panelOpenedByItself = false;
}
