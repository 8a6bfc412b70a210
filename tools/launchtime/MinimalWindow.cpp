// The least a Qt Widgets application shows: a main window of the document window's size with a menu bar, a
// list and a splitter, drawn by the raster backing store. launchtime times it beside Pelorama, on the same
// machine under the same load, as the measure of how fast a window can be up.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"));
    file->addAction(QStringLiteral("&Open…"));
    file->addAction(QStringLiteral("&Quit"), &application, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Copy"));
    auto* splitter = new QSplitter(&window);
    auto* list = new QListWidget(splitter);
    for (int index = 1; index <= 30; ++index)
        list->addItem(QStringLiteral("Screenshot %1").arg(index));
    auto* content = new QLabel(QStringLiteral("Nothing selected"), splitter);
    content->setAlignment(Qt::AlignCenter);
    splitter->setSizes({220, 1060});
    window.setCentralWidget(splitter);
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
