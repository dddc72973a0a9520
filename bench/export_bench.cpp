// Exports from the local files plug-in into a folder on the same file system, through
// create_widget as a host makes the explorer and launched as the context menu launches it,
// against cp doing the same copy, in turn (page cache warm for both, earlier writes synced): one
// 1 GiB file against `cp`, and a folder of 10,000 small files against
// `cp -r --preserve=timestamps`, once as it is and once followed by `sync -f` on the copy, which
// makes cp's copy as durable as the export's (whose files take their names only once their data
// is on the disk). cp's own start (a copy of an empty file, run right after) is taken off its
// time and printed, as are the calls that the export posted to the UI thread per file.
// Everything is made in a temporary folder and deleted again.
#include "../tests/engine/common/plugin_folder.h"
#include "bench_support.h"
#include "qv/widget/create_widget.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/widget_impl.h"
#include "threading/ui_evt_receiver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 big_size = qint64(1) << 30;
constexpr int small_count = 10000;

// Counts the calls that reach the UI thread's receiver.
class post_counter : public QObject {
public:
    long count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::User)
            ++count;
        return false;
    }
};

void make_file(const QString& path, qint64 size, int seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot make %s", qPrintable(path));
    QByteArray piece(std::min(size, qint64(1) << 20), Qt::Uninitialized);
    for (qsizetype i = 0; i < piece.size(); ++i)
        piece[i] = char(i * 31 + seed);
    for (qint64 left = size; left > 0; left -= piece.size())
        file.write(piece.constData(), std::min<qint64>(left, piece.size()));
    file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-seed % 1000 - 1),
                     QFileDevice::FileModificationTime);
}

void make_small_files(const QString& folder)
{
    QDir().mkpath(folder);
    for (int n = 0; n < small_count; ++n)
        make_file(folder + QString::asprintf("/file%05d.txt", n), 512 + (n % 8) * 512, n);
}

// Reads the tree once, so that both copies start with the page cache warm.
void warm(const QString& source)
{
    if (QProcess::execute(QStringLiteral("sh"), {"-c", "tar -cf - \"$0\" >/dev/null", source}) != 0)
        qFatal("cannot read %s", qPrintable(source));
}

// The row that path names, reached as the user's jump reaches it.
QList<lvi*> row_at(widget_impl& explorer, const QString& path)
{
    if (!explorer.jump_to_path(path.toUtf8().constData(), false))
        qFatal("no row at %s", qPrintable(path));
    return {static_cast<lvi*>(explorer.view()->selectedItems().first())};
}

// Exports rows into destination and waits for the end.
void run_export(widget_impl& explorer, const QList<lvi*>& rows, const QString& destination)
{
    widget_impl* target = &explorer;
    explorer.launch([target, rows, destination](cancel_token& cancel) {
        target->export_items(rows, destination, cancel);
    });
    wait_until([&] { return !explorer.progress_dialog()->isVisible(); });
}

void remove(const QString& path)
{
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// What the peer does after its copy.
enum class peer_end { none, sync };

void measure(widget_impl& explorer, post_counter& counter, const QString& label,
             const QString& source, const QString& out, const QStringList& cp_options, int files,
             peer_end end = peer_end::none)
{
    warm(source);
    const QString target = out + '/' + QFileInfo(source).fileName();
    const QString empty = QFileInfo(out).path() + "/empty", empty_copy = out + "/empty";
    QFile(empty).open(QIODevice::WriteOnly);
    std::vector<double> posts, fixed_costs;
    const paired_runs runs = alternate(
        [&] {
            const QList<lvi*> rows = row_at(explorer, source);
            sync();
            counter.count = 0;
            const double ms = milliseconds([&] { run_export(explorer, rows, out); });
            posts.push_back(double(counter.count) / files);
            if (!QFileInfo::exists(target))
                qFatal("the export wrote no %s", qPrintable(target));
            remove(target);
            return ms;
        },
        [&] {
            sync();
            const QStringList copy = QStringList{"cp"} + cp_options + QStringList{source, target};
            const double whole = end == peer_end::sync
                ? run_process(QStringList{"sh", "-c", "\"$@\" && sync -f \"$0\"", target}
                              + copy).ms
                : run_process(copy).ms;
            remove(target);
            const double fixed = run_process({"cp", empty, empty_copy}).ms;
            remove(empty_copy);
            fixed_costs.push_back(fixed);
            return whole - fixed;
        });
    print_ratio(label, end == peer_end::sync ? "cp and sync -f, less cp's start" : "cp, less its start",
                "-", runs);
    print_note(QString::asprintf("%s: %.4f calls posted to the UI thread per file; cp's start "
                                 "%.1f ms",
                                 qPrintable(label), spread_of(posts).median,
                                 spread_of(fixed_costs).median));
    QFile::remove(empty);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plugin_folder plugins;
    QDir().mkpath(plugin_folder::path());
    if (!QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so")))
        qFatal("cannot copy the local files plug-in");
    // Beside the build, on the file system that the export writes to.
    QTemporaryDir work(QCoreApplication::applicationDirPath() + "/export_bench-XXXXXX");
    const QString out = work.filePath("out");
    QDir().mkpath(out);
    make_file(work.filePath("big.bin"), big_size, 7);
    make_small_files(work.filePath("small"));

    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, nullptr));
    if (!explorer)
        qFatal("no explorer");
    post_counter counter;
    ui_evt_receiver::instance().installEventFilter(&counter);
    measure(*explorer, counter, "export one 1 GiB local file", work.filePath("big.bin"), out, {},
            1);
    measure(*explorer, counter, "export 10,000 small local files", work.filePath("small"), out,
            {"-r", "--preserve=timestamps"}, small_count);
    measure(*explorer, counter, "export 10,000 small local files, as durably", work.filePath("small"),
            out, {"-r", "--preserve=timestamps"}, small_count, peer_end::sync);
    return 0;
}
