// Tearing down an explorer that shows 1,000,000 rows (as the host's window closes: the rows, the
// widget object, its engine and the plug-in) against deleting a QTreeWidget that shows 1,000,000
// plain QTreeWidgetItems with the same texts, made in the same order and sorted by name. Each
// side runs in a child process of its own, the two in turn, and times its teardown itself. The
// explorer runs through create_widget over a copy of the fixture plug-in in the plugins folder
// beside the benchmark.
#include "../tests/engine/common/plugin_folder.h"
#include "bench_support.h"
#include "qv/widget/create_widget.h"
#include "qv/widget/widget_impl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

constexpr int row_count = 1000000;

QString file_name(int n)
{
    return QString::asprintf("file%06d.txt", n);
}

// One folder of row_count files, each with a size, a time and an extent, as a disk image's.
// They come out of name order, as a folder's entries do, so that the rows' order in the tree is
// not the order in which they were made.
QString fixture_description()
{
    QString text = QStringLiteral("item disk\n  folder\n  item big\n    folder\n");
    text.reserve(row_count * 110);
    for (int n = 0; n < row_count; ++n) {
        const int number = static_cast<int>((n * 7919LL) % row_count);
        text += "    item " + file_name(number)
                + "\n      flags 4\n      size 4096\n      modified 2010-05-17T10:20:30Z\n"
                + QString::asprintf("      extent 0 0 %lld 4096\n", number * 4096LL);
    }
    return text;
}

double milliseconds_since(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double plain_teardown()
{
    auto view = std::make_unique<QTreeWidget>();
    view->setColumnCount(3);
    auto* folder = new QTreeWidgetItem(view.get(), QStringList{QStringLiteral("big")});
    QList<QTreeWidgetItem*> rows;
    rows.reserve(row_count);
    for (int n = 0; n < row_count; ++n)
        rows.append(new QTreeWidgetItem(
            QStringList{file_name(static_cast<int>((n * 7919LL) % row_count)),
                        QStringLiteral("4 KB"), QStringLiteral("17/05/2010 12:20")}));
    folder->addChildren(rows);
    folder->sortChildren(0, Qt::AscendingOrder);
    view->expandItem(folder);
    QElapsedTimer timer;
    timer.start();
    view.reset();
    return milliseconds_since(timer);
}

double explorer_teardown()
{
    auto window = std::make_unique<QWidget>();
    auto* explorer = static_cast<widget_impl*>(create_widget(window.get(), false, nullptr));
    if (!explorer)
        qFatal("no explorer");
    QTreeWidgetItem* disk = explorer->view()->topLevelItem(0);
    explorer->view()->expandItem(disk);
    explorer->view()->expandItem(disk->child(0));
    if (disk->child(0)->childCount() != row_count)
        qFatal("the folder shows %d rows", disk->child(0)->childCount());
    QElapsedTimer timer;
    timer.start();
    window.reset();
    return milliseconds_since(timer);
}

double side(const char* name)
{
    QByteArray output;
    run_process({QCoreApplication::applicationFilePath(), name}, QString(), &output);
    return output.trimmed().toDouble();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1) {
        std::printf("%.1f\n", QByteArray(argv[1]) == "plain" ? plain_teardown()
                                                             : explorer_teardown());
        return 0;
    }
    plugin_folder plugins;
    plugins.add(QStringLiteral("disk.so"), fixture_description());
    const paired_runs runs =
        alternate([] { return side("explorer"); }, [] { return side("plain"); });
    print_ratio("quit with a folder of 1,000,000 rows open", "deleting plain QTreeWidgetItems", "-",
                runs);
    print_note(QString::asprintf("quitting with 1,000,000 rows open: %.0f ms (aim: under 1000)",
                                 spread_of(runs.ours).median));
    return 0;
}
