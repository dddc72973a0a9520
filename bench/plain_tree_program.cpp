// The peer of quarvel's start: a plain Qt widget program that shows a folder's entries (name,
// size, modification time) in a QTreeWidget in a main window and, once the window is up, prints
// its rows and quits, as `quarvel --jump FOLDER --enter --print-tree` does.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QMainWindow>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QMainWindow window;
    auto* tree = new QTreeWidget(&window);
    tree->setHeaderLabels({"Name", "Size", "Modified"});
    const QLocale locale = QLocale::system();
    for (const QFileInfo& entry : QDir(QString::fromLocal8Bit(argv[1]))
                                      .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        new QTreeWidgetItem(tree, {entry.fileName(), locale.formattedDataSize(entry.size()),
                                   locale.toString(entry.lastModified(), QLocale::ShortFormat)});
    }
    tree->sortItems(0, Qt::AscendingOrder);
    window.setCentralWidget(tree);
    window.show();
    QTimer::singleShot(0, &window, [&] {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = tree->topLevelItem(i);
            std::printf("row\t%s\t%s\t%s\n", qPrintable(row->text(0)), qPrintable(row->text(1)),
                        qPrintable(row->text(2)));
        }
        window.close();
    });
    return app.exec();
}
