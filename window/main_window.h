#pragma once

#include <QColor>
#include <QFont>
#include <QMainWindow>

#include "pictures.h"

class ControlSheet;
class FindBar;
class Navigator;
class QAction;
class QMenu;
class QMenuBar;
class QScrollArea;
class QTabWidget;
class QToolBar;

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
    // once into its still empty view.
    void BuildItemRows();
    void BuildCombinationRows();

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QScrollArea *ScrollBox1;
    QScrollArea *ScrollBox2;
    QMenuBar *MainMenu1;
    QMenu *N1;
    QAction *N2;
    QAction *N3;

    // On demand only: the context menus, jumps and find, and the keys.
    Navigator *navigator;
    QToolBar *findArea = nullptr; // at the bottom, made at the first Ctrl+F
    FindBar *findBar = nullptr;
    QAction *findAction;

public slots:
    void N2Click();
    void N3Click();

    // Ctrl+F: opens the find bar, finding again what it last held, and
    // selects its text.
    void OpenFind();
    // Esc: closes the find bar, or else clears the marked row; the focus
    // goes back to the view.
    void Escape();

protected:
    // The window has no toolbar menu: the find bar is opened by its key only.
    QMenu *createPopupMenu() override { return nullptr; }

private:
    void FormCreate();
    void LoadDefinitions();

    QScrollArea *createScrollBox(QWidget *tabSheet);
    void createNavigation();
    void createFindArea();
    bool findOpen() const;
    void createKeys();
    void showViewMenu(QScrollArea *scrollBox, const QPoint &viewportPoint);
    void findAgain(bool forward);
    QScrollArea *frontScrollBox() const;
    static ControlSheet *sheetOf(QScrollArea *scrollBox);
    QColor windowTextColor() const;

    QFont labelFont;
    Pictures pictures;
};

// The one window, while it exists.
extern TForm1 *Form1;
