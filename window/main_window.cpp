#include "main_window.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "control_sheet.h"
#include "definitions.h"
#include "find_bar.h"
#include "navigator.h"
#include "startup_error.h"
#include "timage.h"
#include "tlabel.h"
#include "translation.h"
#include "view_scroll_area.h"
#include "windows1251.h"

TForm1 *Form1 = nullptr;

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

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    Form1 = this;
    RegisterTahoma();

    setWindowTitle(QStringLiteral("Kettrow Stranded II Ver 1.0"));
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
    setBackgroundRole(QPalette::Button);

    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    ScrollBox1 = createScrollBox(TabSheet1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Предметы"));
    TabSheet2 = new QWidget;
    ScrollBox2 = createScrollBox(TabSheet2);
    PageControl1->addTab(TabSheet2, QStringLiteral("Комбинации"));
    PageControl1->setCurrentWidget(TabSheet1);
    setCentralWidget(PageControl1);

    MainMenu1 = menuBar();
    N1 = MainMenu1->addMenu(QStringLiteral("Файл"));
    N2 = N1->addAction(QStringLiteral("Выход"), this, &TForm1::N2Click);
    N3 = MainMenu1->addAction(QStringLiteral("О программе"), this, &TForm1::N3Click);

    // The menu bar sits outside the client area, as on Windows.
    move(0, 0);
    resize(ClientArea.width(), ClientArea.height() + MainMenu1->sizeHint().height());

    createNavigation();
    createKeys();

    FormCreate();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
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

void TForm1::createNavigation()
{
    findAction = new QAction(Translated("MainWindow", "Find…"), this);
    findAction->setShortcut(QKeySequence::Find);
    connect(findAction, &QAction::triggered, this, &TForm1::OpenFind);
    addAction(findAction);

    navigator = new Navigator(PageControl1, ScrollBox1, ScrollBox2, findAction, this);
    connect(navigator, &Navigator::jumped, this, [](QScrollArea *view) { view->setFocus(); });
}

void TForm1::createKeys()
{
    auto addKey = [this](const QKeySequence &key, auto slot) {
        auto *action = new QAction(this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    addKey(QKeySequence(Qt::Key_F3), [this] { findAgain(true); });
    addKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findAgain(false); });
    addKey(QKeySequence(Qt::Key_Escape), &TForm1::Escape);
    // Not on "Выход" itself, which would then show the key beside its text.
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Q), &TForm1::N2Click);
    // The tab control takes Ctrl+Tab only while the focus is inside it: from
    // the find field, too, the keys switch tabs.
    const auto nextTab = [this](int step) {
        const int count = PageControl1->count();
        PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + count) % count);
    };
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), [nextTab] { nextTab(1); });
    addKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [nextTab] { nextTab(-1); });

    // The keys work at once: the focus starts in the view in front, and
    // follows the tabs.
    ScrollBox1->setFocus();
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (findOpen()) {
            navigator->forgetMatch();
            navigator->prepareFind();
            if (findBar->field()->hasFocus())
                return;
        }
        frontScrollBox()->setFocus();
    });
}

QScrollArea *TForm1::frontScrollBox() const
{
    return PageControl1->currentWidget() == TabSheet2 ? ScrollBox2 : ScrollBox1;
}

void TForm1::showViewMenu(QScrollArea *scrollBox, const QPoint &viewportPoint)
{
    const QPoint point = sheetOf(scrollBox)->mapFrom(scrollBox->viewport(), viewportPoint);
    QMenu *menu = navigator->menuAt(scrollBox, point, this);
    menu->exec(scrollBox->viewport()->mapToGlobal(viewportPoint));
    delete menu;
}

bool TForm1::findOpen() const
{
    return findArea && findArea->isVisible();
}

// The bar is made when first asked for: a window only looked at does not pay
// for its widgets.
void TForm1::createFindArea()
{
    findBar = new FindBar;
    findArea = new QToolBar;
    findArea->setMovable(false);
    findArea->setFloatable(false);
    findArea->addWidget(findBar);
    findArea->hide();
    addToolBar(Qt::BottomToolBarArea, findArea);
    connect(findBar, &FindBar::textChanged, this, [this](const QString &text) {
        const bool found = navigator->find(text, Navigator::Step::FromHere);
        findBar->setNotFound(!found && !text.isEmpty());
    });
    connect(findBar, &FindBar::nextWanted, this, [this] { findAgain(true); });
    connect(findBar, &FindBar::previousWanted, this, [this] { findAgain(false); });
}

void TForm1::OpenFind()
{
    if (!findArea)
        createFindArea();
    if (!findArea->isVisible()) {
        navigator->forgetMatch();
        navigator->prepareFind();
        findArea->show();
        // Opened again, the bar still holds the last text: it is found anew.
        if (!findBar->text().isEmpty())
            findBar->setNotFound(!navigator->find(findBar->text(), Navigator::Step::FromHere));
    }
    findBar->field()->setFocus(Qt::ShortcutFocusReason);
    findBar->field()->selectAll();
}

void TForm1::findAgain(bool forward)
{
    if (!findOpen())
        return;
    const bool found = navigator->find(findBar->text(),
                                       forward ? Navigator::Step::Next : Navigator::Step::Previous);
    findBar->setNotFound(!found && !findBar->text().isEmpty());
}

void TForm1::Escape()
{
    navigator->clearMark();
    navigator->forgetMatch();
    if (findOpen()) {
        findArea->hide();
        findBar->setNotFound(false);
    }
    frontScrollBox()->setFocus();
}

ControlSheet *TForm1::sheetOf(QScrollArea *scrollBox)
{
    return static_cast<ControlSheet *>(scrollBox->widget());
}

QColor TForm1::windowTextColor() const
{
    return palette().color(QPalette::WindowText);
}

// The one place that catches the start-up sequence's errors: the box reports
// the first one, then the window opens with what was built before it.
void TForm1::FormCreate()
{
    try {
        LoadDefinitions();
    } catch (const std::exception &error) {
        ShowStartupError(MessageText(error.what()));
    }
}

void TForm1::LoadDefinitions()
{
    ReadItemFiles();
    BuildItemRows();
    ReadCombinationFiles();
    BuildCombinationRows();
}

void TForm1::BuildItemRows()
{
    ControlSheet *sheet = sheetOf(ScrollBox1);
    const QString spaces(23, u' ');
    int y = 0;
    for (int id = 1; id <= MaxItemId; ++id) {
        items &item = itemTable[id];
        if (item.name.empty())
            continue;
        const QString name = FromWindows1251(item.name);
        const QString text = QStringLiteral("id=") + QString::number(id) + spaces + name +
                             QStringLiteral(" ||||||| ") + FromWindows1251(item.info);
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
    ControlSheet *sheet = sheetOf(ScrollBox2);
    const QColor text = windowTextColor();
    // Tens of thousands of entries name at most 2000 items: each item's
    // picture and name are looked up once. Nothing else in this view says
    // which item an icon is, so its tooltip names it, with its id.
    struct Shown {
        bool known = false;
        QPixmap picture;
        QString name;
    };
    std::vector<Shown> shown(MaxItemId + 1);
    Shown outside;
    auto shownFor = [&](int32_t id) -> const Shown & {
        if (id < 1 || id > MaxItemId) { // the table has no row for it
            outside.name = Navigator::ItemCaption(id);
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
    auto addEntry = [&](items &entry, int32_t count, int x, int y, const QColor &countColor) {
        const Shown &item = shownFor(entry.id);
        entry.image = sheet->addImage(QPoint(x, y + 10), item.picture, item.name, item.name);
        entry.label =
            sheet->addLabel(QPoint(x + 15, y + 50), countText(count), labelFont, countColor);
    };

    const int last = std::min<int32_t>(currentIndex, MaxCombinations);
    int y = 0;
    for (int n = 1; n <= last; ++n) {
        combis &combination = combiTable[n];
        combination.label =
            sheet->addLabel(QPoint(10, y + 20), FromWindows1251(combination.id), labelFont, text);
        int x = 160;
        for (int p = 1; p < EntryPositions; ++p) {
            if (combination.gen[p].id == 0)
                continue;
            addEntry(combination.gen[p], combination.genCount[p], x, y, text);
            x += 50;
        }
        x += 100;
        for (int p = 1; p < EntryPositions; ++p) {
            if (combination.req[p].id == 0)
                continue;
            addEntry(combination.req[p], combination.reqCount[p], x, y,
                     combination.req[p].marked == 1 ? Red : text);
            x += 50;
        }
        y += Navigator::CombinationRowHeight;
    }
}

QString TForm1::AboutText()
{
    const QString breaks = QStringLiteral("\n\r\n\r");
    return QStringLiteral(
               "Программа для определения предметов и их комбинаций для Stranded II и модов") +
           breaks + QString(16, u' ') +
           QStringLiteral("Поместите программу в папку с модом. Пример ") +
           QStringLiteral("\"mods/Stranded II\"") + breaks + QString(57, u' ') +
           QStringLiteral("Автор Vaskrel");
}

void TForm1::N2Click()
{
    close();
}

void TForm1::N3Click()
{
    // Qt's box wraps a text wider than a limit of its own, which broke the
    // second line inside "mods/ Stranded II"; the lines are shown as the text
    // has them, the box growing to fit, as on Windows.
    class AboutBox : public QMessageBox {
    public:
        using QMessageBox::QMessageBox;

    protected:
        void showEvent(QShowEvent *event) override
        {
            QMessageBox::showEvent(event); // sizes the box, turning wrapping on if wide
            QWidget *label = findChild<QWidget *>(QStringLiteral("qt_msgbox_label"));
            if (!label || !label->property("wordWrap").toBool())
                return;
            label->setProperty("wordWrap", false);
            layout()->activate();
            const int width = layout()->totalMinimumSize().width();
            setFixedSize(width, layout()->hasHeightForWidth()
                                    ? layout()->totalHeightForWidth(width)
                                    : layout()->totalMinimumSize().height());
        }
        // QMessageBox sizes itself again on every layout request, which
        // would turn wrapping back on; the layout still does its work.
        bool event(QEvent *event) override
        {
            if (event->type() == QEvent::LayoutRequest)
                return QDialog::event(event);
            return QMessageBox::event(event);
        }
    };
    AboutBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), AboutText(),
                 QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
