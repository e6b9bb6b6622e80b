// The floor kettrow's start is measured against: a Qt Widgets program with
// kettrow's frame and nothing else (the same caption, menu, tabs of empty
// scroll areas, size and place), so that what kettrow adds to Qt's own start
// shows as a ratio.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QWidget *ScrollTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QScrollArea);
    return tab;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kettrow Stranded II Ver 1.0"));
    auto *tabs = new QTabWidget;
    tabs->addTab(ScrollTab(), QStringLiteral("Предметы"));
    tabs->addTab(ScrollTab(), QStringLiteral("Комбинации"));
    window.setCentralWidget(tabs);
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("Файл"));
    file->addAction(QStringLiteral("Выход"), &window, &QWidget::close);
    window.menuBar()->addAction(QStringLiteral("О программе"));
    window.move(0, 0);
    window.resize(694, 569 + window.menuBar()->sizeHint().height());
    window.show();
    return application.exec();
}
