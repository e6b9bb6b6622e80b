#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QMainWindow>

#include "mod_inputs.h"
#include "pictures.h"

class ControlSheet;
class EditLoop;
class FindAndKeys;
class Navigator;
class QAction;
class QMenu;
class QMenuBar;
class QScrollArea;
class QTabWidget;
class SavedDefinitions;

// The program's one window. Creating it builds the frame and then runs the
// start-up sequence, which reads the mod in the working directory and builds
// both views; it is shown afterwards with whatever was built.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The About text: LF CR pairs and runs of spaces exactly as the original.
    static QString AboutText();

    // The four stages' rows: one label and one icon per defined item, and per
    // combination its id and the icons and counts of its entries. Each builds
    // once into its still empty view. The combination view lies on the tab
    // behind: BuildCombinationRows decodes its icons, so that their errors
    // stop the start where they always did, and leaves its controls to be
    // made right after the window's first paint, or as soon as anything
    // looks at that view (see ControlSheet::setPendingRows).
    void BuildItemRows();
    void BuildCombinationRows();

    // Reads the mod in the working directory again and rebuilds both views
    // in place, as the start-up sequence builds them, each view at the same
    // rows. On an error it leaves the views, the tables and the icons as they
    // were and returns the error's message.
    std::optional<QString> Reload();

    // The files as the last start or reload read them, whatever it ended in:
    // the definitions' states taken before they were read (at start), the
    // icons' before any was decoded, so that a change made meanwhile is seen.
    const ModInputs &inputsRead() const { return readInputs; }

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QScrollArea *ScrollBox1;
    QScrollArea *ScrollBox2;
    QMenuBar *MainMenu1;
    QMenu *N1;
    QAction *N2;
    QAction *N3;

    // On demand only: the context menus and jumps, and find and the keys.
    Navigator *navigator;
    FindAndKeys *findAndKeys;
    // Following the mod's files: reload, the problems list.
    EditLoop *editLoop;

public slots:
    void N2Click();
    void N3Click();

protected:
    // The window has no toolbar menu: the find bar is opened by its key only.
    QMenu *createPopupMenu() override { return nullptr; }

private:
    void FormCreate();
    void LoadDefinitions();
    void LoadIcons(Pictures &into);
    void LoadCombinationIcons(Pictures &into, std::vector<bool> &loaded);
    void noteIconsRead();
    void MakeCombinationControls(ControlSheet *sheet);

    void setFonts();
    void createTabs();
    QScrollArea *createScrollBox(QWidget *tabSheet);
    void createMenu();
    void placeOnScreen();
    void showViewMenu(QScrollArea *scrollBox, const QPoint &viewportPoint);
    static ControlSheet *sheetOf(QScrollArea *scrollBox);
    QColor windowTextColor() const;

    QFont labelFont;
    Pictures pictures;
    bool startupFailed = false;
    std::unique_ptr<SavedDefinitions> saved;
    ModInputs readInputs;
};

// The one window, while it exists.
extern TForm1 *Form1;
