#include "main_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFontDatabase>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "about_box.h"
#include "application_icon.h"
#include "checked_reading.h"
#include "control_sheet.h"
#include "definition_check.h"
#include "definitions.h"
#include "edit_loop.h"
#include "errors.h"
#include "find_and_keys.h"
#include "first_paint.h"
#include "navigator.h"
#include "qt_picture_decoder.h"
#include "startup_error.h"
#include "timage.h"
#include "tlabel.h"
#include "translation.h"
#include "view_scroll_area.h"
#include "windows1251.h"

namespace {

// The layout was drawn for Tahoma: its 23 spaces are what leaves room for the
// icon. Debian's fonts-wine has one, with Cyrillic, in a folder fontconfig
// does not search; without it the system's substitute is used.
void RegisterTahoma()
{
    static const bool registered = [] {
        const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
        return QFile::exists(tahoma) && QFontDatabase::addApplicationFont(tahoma) >= 0;
    }();
    Q_UNUSED(registered);
}

constexpr QSize ClientArea(694, 569);
const QColor Red(255, 0, 0);

// The icons as a reload decoded them, for the check of the same reading:
// each file is decoded once, for the views and the problems list alike.
class ReadPictures : public PictureDecoder {
public:
    explicit ReadPictures(Pictures &pictures) : pictures(pictures) {}
    std::string Problem(const std::string &path, PictureKind kind) override
    {
        return pictures.problem(path, kind);
    }
    std::string Png(const std::string &path, PictureKind kind, int maxSide) override
    {
        return others.Png(path, kind, maxSide);
    }

private:
    Pictures &pictures;
    QtPictureDecoder others;
};

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Kettrow Stranded II Ver 1.0"));
    setFonts();
    setBackgroundRole(QPalette::Button);
    createTabs();
    createMenu();
    placeOnScreen();

    navigator = new Navigator(PageControl1, ScrollBox1, ScrollBox2, this);
    findAndKeys = new FindAndKeys(*this, navigator, this);
    connect(PageControl1, &QTabWidget::currentChanged, findAndKeys, &FindAndKeys::frontChanged);

    FormCreate();
    editLoop = new EditLoop(*this, navigator, startupFailed, this);
    CallAfterFirstPaint(ScrollBox1->viewport(), this, TakeApplicationIcon);
    CallAfterFirstPaint(ScrollBox1->viewport(), this, [this] { keepFrameOnScreen(); });
}

TForm1::~TForm1() = default;

void TForm1::setFonts()
{
    RegisterTahoma();
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPixelSize(11);
    setFont(formFont);
    // 10 points at the 96 dots per inch the layout was drawn at, whatever
    // this screen's density.
    labelFont = formFont;
    labelFont.setPixelSize(13);
    // Tens of thousands of labels are measured at start. Latin and Cyrillic
    // need no shaping, and GDI, which the layout was drawn with, made no
    // ligatures either; complex scripts are still shaped.
    labelFont.setStyleStrategy(QFont::PreferNoShaping);
}

void TForm1::createTabs()
{
    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    ScrollBox1 = createScrollBox(TabSheet1);
    // Under a Russian locale the original program's own words, under
    // another their English equivalents (translation/kettrow_ru.ts).
    PageControl1->addTab(TabSheet1, Translated("MainWindow", "Items"));
    TabSheet2 = new QWidget;
    ScrollBox2 = createScrollBox(TabSheet2);
    PageControl1->addTab(TabSheet2, Translated("MainWindow", "Combinations"));
    PageControl1->setCurrentWidget(TabSheet1);
    setCentralWidget(PageControl1);
}

QScrollArea *TForm1::createScrollBox(QWidget *tabSheet)
{
    auto *scrollBox = new ViewScrollArea;
    scrollBox->setWidgetResizable(false);
    scrollBox->setWidget(new ControlSheet);
    scrollBox->viewport()->setBackgroundRole(QPalette::Button);
    scrollBox->viewport()->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(tabSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollBox);
    scrollBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(scrollBox, &QWidget::customContextMenuRequested, this,
            [this, scrollBox](const QPoint &point) { showViewMenu(scrollBox, point); });
    return scrollBox;
}

void TForm1::createMenu()
{
    MainMenu1 = menuBar();
    N1 = MainMenu1->addMenu(Translated("MainWindow", "File"));
    N2 = N1->addAction(Translated("MainWindow", "Exit"), this, &TForm1::N2Click);
    N3 = MainMenu1->addAction(Translated("MainWindow", "About"), this, &TForm1::N3Click);
}

// The menu bar sits outside the client area, as on Windows.
void TForm1::placeOnScreen()
{
    move(0, 0);
    resize(ClientArea.width(), ClientArea.height() + MainMenu1->sizeHint().height());
    // On a small or scaled screen the window, frame included as far as it is
    // known yet, keeps within the screen's available area: the find bar at
    // its bottom stays in sight.
    const QRect available = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize fitting = size().boundedTo(available.size() - frame);
    if (fitting != size()) {
        resize(fitting);
        move(available.topLeft());
    }
}

// The frame (a title bar of some tens of pixels at a scale of 2) is known
// only once the window is shown: at once where the platform draws it, after
// the first paint where a window manager adds it to the mapped window. Where
// it pushes the window past the screen's available area, the window gives
// way again, or the find bar and the problems list at its bottom would be
// cut off. A window that fits, as the described one does on an ordinary
// screen, is left where it is.
void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    keepFrameOnScreen();
}

void TForm1::keepFrameOnScreen()
{
    const QRect available = screen()->availableGeometry();
    if (available.contains(frameGeometry()))
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(size().boundedTo(available.size() - frame));
    move(available.topLeft());
}

void TForm1::showViewMenu(QScrollArea *scrollBox, const QPoint &viewportPoint)
{
    const QPoint point = sheetOf(scrollBox)->mapFrom(scrollBox->viewport(), viewportPoint);
    QMenu *menu = navigator->menuAt(scrollBox, point, this);
    menu->exec(scrollBox->viewport()->mapToGlobal(viewportPoint));
    delete menu;
}

ControlSheet *TForm1::sheetOf(QScrollArea *scrollBox)
{
    return static_cast<ControlSheet *>(scrollBox->widget());
}

QColor TForm1::windowTextColor() const
{
    return palette().color(QPalette::WindowText);
}

QScrollArea *TForm1::frontView() const
{
    return PageControl1->currentWidget() == TabSheet2 ? ScrollBox2 : ScrollBox1;
}

void TForm1::switchTab(int step)
{
    const int count = PageControl1->count();
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + count) % count);
}

void TForm1::addKey(QAction *action)
{
    addAction(action);
}

void TForm1::addFindArea(QToolBar *area)
{
    addToolBar(Qt::BottomToolBarArea, area);
}

void TForm1::addBottomPanel(QDockWidget *panel, int height)
{
    addDockWidget(Qt::BottomDockWidgetArea, panel);
    resizeDocks({panel}, {height}, Qt::Vertical);
}

void TForm1::afterNextPaint(QObject *context, std::function<void()> then)
{
    CallAfterFirstPaint(frontView()->viewport(), context, std::move(then));
}

// The one place that catches the start-up sequence's errors: the box reports
// the first one, then the window opens with what was built before it.
void TForm1::FormCreate()
{
    try {
        LoadDefinitions();
    } catch (const std::exception &error) {
        TakeApplicationIcon();
        ShowStartupError(MessageText(error));
        startupFailed = true;
    }
}

ModReading TForm1::Reload(std::vector<FileState> definitionsBefore,
                          const std::vector<FileState> &iconsShown, bool problemsWanted)
{
    // A view still waiting for its rows, behind since the start or the last
    // reload, gets them first: its place is taken from them.
    for (QScrollArea *box : {ScrollBox1, ScrollBox2})
        sheetOf(box)->completeRows();
    const Navigator::Place place = navigator->place();
    // The files are read and every icon the rows will show is decoded
    // first, the shown tables set aside: an error leaves the views as they
    // are. The rows are built only from what read cleanly, each stage as at
    // start, into sheets that replace the shown ones.
    if (!saved)
        saved = std::make_unique<SavedDefinitions>();
    saved->TakeFromTables();
    ModReading reading;
    DefinitionCheck check;
    std::optional<std::string> error;
    // The check costs more than the reading itself: it is fed only for an
    // open problems list; an error opens the list with a check of its own.
    if (problemsWanted) {
        error = ReadAndCheckDefinitionFiles(check);
    } else {
        try {
            ReadItemFiles();
            ReadCombinationFiles();
        } catch (const std::exception &failure) {
            error = std::string(ErrorMessage(failure));
        }
    }
    // The icons the reading met, whatever it ended in, as they are before
    // any is decoded: a change made meanwhile is seen at the next settling,
    // and an icon mended after an error that named it is read again.
    reading.inputs = CurrentModInputs(std::move(definitionsBefore));
    Pictures loaded;
    if (!error) {
        loaded.reuseUnchanged(pictures, iconsShown, reading.inputs.icons);
        try {
            LoadIcons(loaded);
        } catch (const std::exception &failure) {
            error = std::string(ErrorMessage(failure));
        }
    }
    if (problemsWanted) {
        ReadPictures decoded(loaded);
        IconCheck icons(decoded);
        reading.problems = ReportedProblems(check.Finish(), icons, {});
    }
    if (error) {
        saved->PutBackIntoTables();
        reading.error = MessageText(*error);
        return reading;
    }
    saved->Clear();
    pictures = std::move(loaded);

    // The old rows go before the new ones are made, which then take their
    // memory: a reload leaves the process no larger. Nothing is painted
    // meanwhile.
    setUpdatesEnabled(false);
    for (QScrollArea *box : {ScrollBox1, ScrollBox2}) {
        std::unique_ptr<QWidget> old(box->takeWidget());
        auto *sheet = new ControlSheet;
        sheet->measureAs(*static_cast<ControlSheet *>(old.get()));
        old.reset();
        box->setWidget(sheet);
    }
    navigator->rowsRebuilt();
    // The view in front is built now; the one behind, as at start, right
    // after the window's repaint, or as soon as anything looks at it.
    auto build = [this, place](QScrollArea *box) -> std::optional<QString> {
        ControlSheet *sheet = sheetOf(box);
        std::optional<QString> failure;
        try {
            if (box == ScrollBox1)
                BuildItemRows();
            else
                MakeCombinationControls(sheet);
        } catch (const std::exception &error) {
            // Only what could not be foreseen, such as memory running out:
            // the view shows what was built, as after an error at start.
            failure = MessageText(error.what());
        }
        sheet->done();
        // A view on the tab behind has not told its scroll area its new
        // size, which it would do only when shown; its place is set now.
        if (sheet->testAttribute(Qt::WA_PendingResizeEvent)) {
            sheet->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent resized(sheet->size(), QSize(-1, -1));
            QCoreApplication::sendEvent(sheet, &resized);
        }
        navigator->restorePlace(place, box);
        return failure;
    };
    QScrollArea *front = frontView();
    QScrollArea *behind = front == ScrollBox1 ? ScrollBox2 : ScrollBox1;
    ControlSheet *behindSheet = sheetOf(behind);
    behindSheet->setPendingRows([build, behind] {
        if (const std::optional<QString> failure = build(behind))
            ShowStartupError(*failure);
    });
    reading.error = build(front);
    CallAfterFirstPaint(front->viewport(), behindSheet,
                        [behindSheet] { behindSheet->completeRows(); });
    findAndKeys->rowsRebuilt();
    setUpdatesEnabled(true);
    return reading;
}

// Every icon the row builders will show, as they load them: each item's
// once, though tens of thousands of entries name it.
void TForm1::LoadIcons(Pictures &into)
{
    std::vector<bool> loaded(MaxItemId + 1);
    for (int id = 1; id <= MaxItemId; ++id)
        if (ItemDefined(id) && !loaded[size_t(id)]) {
            loaded[size_t(id)] = true;
            into.load(itemTable[id].icon);
        }
    LoadCombinationIcons(into, loaded);
}

// The combination rows' icons, in the order the rows show them: an error
// comes from the same entry as when the controls are made.
void TForm1::LoadCombinationIcons(Pictures &into, std::vector<bool> &loaded)
{
    const int last = std::min<int32_t>(currentIndex, MaxCombinations);
    for (int n = 1; n <= last; ++n)
        for (const items(*entries)[EntryPositions] : {&combiTable[n].gen, &combiTable[n].req})
            for (int p = 1; p < EntryPositions; ++p) {
                const int32_t id = (*entries)[p].id;
                if (id >= 1 && id <= MaxItemId && !loaded[size_t(id)]) {
                    loaded[size_t(id)] = true;
                    into.load(itemTable[id].icon);
                }
            }
}

// The four stages, each to its end before the next begins.
void TForm1::LoadDefinitions()
{
    // Should the reading stop, the folders are watched all the same.
    readInputs = IconInputs({});
    readInputs.definitions = DefinitionFileStates();
    ReadItemFiles();
    noteIconsRead();
    BuildItemRows();
    ReadCombinationFiles();
    BuildCombinationRows();
}

// The icons the rows about to be built will show, their files' states
// taken before any is decoded.
void TForm1::noteIconsRead()
{
    std::vector<FileState> definitions = std::move(readInputs.definitions);
    readInputs = IconInputs(IconPaths());
    readInputs.definitions = std::move(definitions);
}

void TForm1::BuildItemRows()
{
    ControlSheet *sheet = sheetOf(ScrollBox1);
    const QString spaces(23, u' ');
    int y = 0;
    for (int id = 1; id <= MaxItemId; ++id) {
        if (!ItemDefined(id))
            continue;
        items &item = itemTable[id];
        const QString name = FromWindows1251(ShownPart(item.name));
        const QString text = QStringLiteral("id=") + QString::number(id) + spaces + name +
                             QStringLiteral(" ||||||| ") + FromWindows1251(ShownPart(item.info));
        item.label = sheet->addLabel(QPoint(10, y + 20), text, labelFont,
                                     item.marked == 1 ? Red : windowTextColor());
        // The icon is loaded first: when it fails, the row keeps only its label.
        const QPixmap picture = pictures.load(item.icon);
        item.image = sheet->addImage(QPoint(55, y + 10), picture, name, name);
        y += Navigator::ItemRowHeight;
    }
}

void TForm1::BuildCombinationRows()
{
    if (std::min<int32_t>(currentIndex, MaxCombinations) < 1)
        return;
    ControlSheet *sheet = sheetOf(ScrollBox2);
    try {
        std::vector<bool> loaded(MaxItemId + 1);
        LoadCombinationIcons(pictures, loaded);
    } catch (const std::exception &) {
        // The view the error leaves is made as it always was: the rows
        // before the failing icon, and the failing row up to it. Its icon
        // fails the same way again, with the same error.
        MakeCombinationControls(sheet);
        throw;
    }
    sheet->setPendingRows([this, sheet] {
        try {
            MakeCombinationControls(sheet);
        } catch (const std::exception &error) {
            // Only what could not be foreseen, such as memory running out:
            // the view shows what was made, as after an error at start.
            ShowStartupError(MessageText(error));
        }
    });
    // The window's first paint shows the item view; then, before the user
    // can reach the tab behind, its controls are made.
    CallAfterFirstPaint(ScrollBox1->viewport(), sheet, [sheet] { sheet->completeRows(); });
}

void TForm1::MakeCombinationControls(ControlSheet *sheet)
{
    const int last = std::min<int32_t>(currentIndex, MaxCombinations);
    if (last < 1)
        return;
    const QColor text = windowTextColor();
    // Tens of thousands of entries name at most 2000 items: each item's
    // picture and name are looked up once. Nothing else in this view says
    // which item an icon is, so its tooltip names it, with its id.
    struct Shown {
        bool known = false;
        QPixmap picture;
        QString name;
        QString kept; // the tooltip of a requirement that is not used up
    };
    std::vector<Shown> shown(MaxItemId + 1);
    Shown outside;
    auto shownFor = [&](int32_t id) -> Shown & {
        if (id < 1 || id > MaxItemId) { // the table has no row for it
            outside.name = Navigator::ItemCaption(id);
            outside.kept = QString();
            return outside;
        }
        Shown &entry = shown[size_t(id)];
        if (!entry.known) {
            entry.picture = pictures.load(itemTable[id].icon);
            entry.name = Navigator::ItemCaption(id);
            entry.known = true;
        }
        return entry;
    };
    std::vector<QString> countTexts(100);
    auto countText = [&](int32_t count) {
        if (count < 0 || count >= int32_t(countTexts.size()))
            return QString::number(count);
        QString &text = countTexts[size_t(count)];
        if (text.isNull())
            text = QString::number(count);
        return text;
    };
    // A requirement that is not used up has its count in red, which its
    // tooltips say, the count's and the icon's.
    const QString notUsedUp = Translated("CombinationView", "not used up");
    const QString itemNotUsedUp = Translated("CombinationView", "%1, not used up");
    auto addEntry = [&](items &entry, int32_t count, int x, int y, bool stays) {
        Shown &item = shownFor(entry.id);
        if (stays && item.kept.isNull())
            item.kept = itemNotUsedUp.arg(item.name);
        entry.image = sheet->addImage(QPoint(x, y + 10), item.picture,
                                      stays ? item.kept : item.name, item.name);
        entry.label = sheet->addLabel(QPoint(x + 15, y + 50), countText(count), labelFont,
                                      stays ? Red : text);
        if (stays)
            sheet->setToolTip(entry.label, notUsedUp);
    };

    int y = 0;
    for (int n = 1; n <= last; ++n) {
        combis &combination = combiTable[n];
        combination.label = sheet->addLabel(
            QPoint(10, y + 20), FromWindows1251(ShownPart(combination.id)), labelFont, text);
        int x = 160;
        for (int p = 1; p < EntryPositions; ++p) {
            if (combination.gen[p].id == 0)
                continue;
            addEntry(combination.gen[p], combination.genCount[p], x, y, false);
            x += 50;
        }
        x += 100;
        for (int p = 1; p < EntryPositions; ++p) {
            if (combination.req[p].id == 0)
                continue;
            addEntry(combination.req[p], combination.reqCount[p], x, y,
                     combination.req[p].marked == 1);
            x += 50;
        }
        y += Navigator::CombinationRowHeight;
    }
}

QString TForm1::AboutText()
{
    const QString breaks = QStringLiteral("\n\r\n\r");
    // The Russian text is the original program's, word for word, which told
    // its users to copy it into the mod's folder. An installed program is
    // given the folder instead, which is what the English text says; the
    // Russian one stays as it always was.
    return Translated("MainWindow",
                      "A program to look up the items and their combinations of Stranded II "
                      "and its mods") +
           breaks + QString(16, u' ') +
           Translated("MainWindow", "Start it with the mod's folder, for example "
                                    "kettrow \"mods/Stranded II\", or inside it") +
           breaks + QString(57, u' ') + Translated("MainWindow", "Author Vaskrel");
}

void TForm1::N2Click()
{
    close();
}

void TForm1::N3Click()
{
    AboutBox box(QApplication::applicationDisplayName(), AboutText(), this);
    box.exec();
}
