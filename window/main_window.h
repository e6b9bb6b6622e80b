#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QMainWindow>

#include "mod_inputs.h"
#include "pictures.h"
#include "window_operations.h"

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
// both views; it is shown afterwards with whatever was built. Its widgets
// and parts are its own: the parts that work on it reach it through
// WindowOperations.
class TForm1 : public QMainWindow, private WindowOperations {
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

    // Reads the mod in the working directory again, each file once, for the
    // readers and, when `problemsWanted`, for a check too
    // (ReadAndCheckDefinitionFiles); then rebuilds both
    // views in place, as the start-up sequence builds them, each view at the
    // same rows: the view in front at once, the one behind once the window
    // is painted, or at the first look at it. The icons whose files are as
    // `iconsShown` says are not decoded again. On an error it leaves the
    // views, the tables and the icons as they were (ModReading).
    ModReading Reload(std::vector<FileState> definitionsBefore,
                      const std::vector<FileState> &iconsShown, bool problemsWanted);

public slots:
    void N2Click();
    void N3Click();

protected:
    // The window has no toolbar menu: the find bar is opened by its key only.
    QMenu *createPopupMenu() override { return nullptr; }
    void showEvent(QShowEvent *event) override;

private:
    // The tests and benchmarks look at the widgets as a user does.
    friend struct WindowParts;

    // WindowOperations, for the edit loop and find and the keys.
    QScrollArea *itemView() const override { return ScrollBox1; }
    QScrollArea *combinationView() const override { return ScrollBox2; }
    QScrollArea *frontView() const override;
    void switchTab(int step) override;
    void addKey(QAction *action) override;
    void addFindArea(QToolBar *area) override;
    void addBottomPanel(QDockWidget *panel, int height) override;
    void afterNextPaint(QObject *context, std::function<void()> then) override;
    ModReading readModAgain(std::vector<FileState> definitionsBefore,
                            const std::vector<FileState> &iconsShown, bool problemsWanted) override
    {
        return Reload(std::move(definitionsBefore), iconsShown, problemsWanted);
    }
    const ModInputs &inputsRead() const override { return readInputs; }
    void quit() override { N2Click(); }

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
    void keepFrameOnScreen();
    void showViewMenu(QScrollArea *scrollBox, const QPoint &viewportPoint);
    static ControlSheet *sheetOf(QScrollArea *scrollBox);
    QColor windowTextColor() const;

    // The form designer's components (see ARCHITECTURE.md).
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

    QFont labelFont;
    Pictures pictures;
    bool startupFailed = false;
    std::unique_ptr<SavedDefinitions> saved;
    ModInputs readInputs;
};
