// Exports from the local files plug-in into a folder on the same file system, through
// create_widget as a host makes the explorer and launched as the context menu launches it, each
// printed as a ratio to cp doing the same copy in the same run (page cache warm for both), the
// median of five rounds: one 1 GiB file against `cp`, and a folder of 10,000 small files
// against `cp -r --preserve=timestamps`, with the calls that the export posted to the UI thread
// per file. Everything is made in a temporary folder and deleted again.
#include "../tests/engine/common/plugin_folder.h"
#include "bench_support.h"
#include "qv/widget/lvi.h"
#include "qv/widget/progr.h"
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

extern "C" qv::widget* create_widget(QWidget* parent, bool multi_select,
                                     qv::client_callbacks* sink);

namespace {

constexpr qint64 big_size = qint64(1) << 30;
constexpr int small_count = 10000;
constexpr int rounds = 5;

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

void run_cp(const QStringList& arguments)
{
    if (QProcess::execute(QStringLiteral("cp"), arguments) != 0)
        qFatal("cp failed");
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

struct round_result {
    double cp_ms, export_ms;
    long posts;
};

// One copy by cp, one export of the same source, each into a fresh target in out.
round_result measure_once(widget_impl& explorer, post_counter& counter, const QString& source,
                          const QString& out, const QStringList& cp_options)
{
    const QString target = out + '/' + QFileInfo(source).fileName();
    // Each copy starts without the other's writes still going to the disk.
    sync();
    const double cp = milliseconds([&] { run_cp(cp_options + QStringList{source, target}); });
    remove(target);
    const QList<lvi*> rows = row_at(explorer, source);
    sync();
    counter.count = 0;
    const double exported = milliseconds([&] { run_export(explorer, rows, out); });
    const long posts = counter.count;
    if (!QFileInfo::exists(target))
        qFatal("the export wrote no %s", qPrintable(target));
    remove(target);
    return {cp, exported, posts};
}

void measure(widget_impl& explorer, post_counter& counter, const char* label,
             const QString& source, const QString& out, const QStringList& cp_options, int files)
{
    warm(source);
    std::vector<round_result> runs;
    for (int i = 0; i < rounds; ++i)
        runs.push_back(measure_once(explorer, counter, source, out, cp_options));
    std::sort(runs.begin(), runs.end(), [](const round_result& a, const round_result& b) {
        return a.export_ms / a.cp_ms < b.export_ms / b.cp_ms;
    });
    const round_result& median = runs[runs.size() / 2];
    std::printf("%-22s %10.0f %10.0f %16.3f %18.4f\n", label, median.cp_ms, median.export_ms,
                median.export_ms / median.cp_ms, double(median.posts) / files);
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
    std::printf("%-22s %10s %10s %16s %18s\n", "", "cp ms", "export ms", "export / cp",
                "UI calls per file");
    measure(*explorer, counter, "one 1 GiB file", work.filePath("big.bin"), out, {}, 1);
    measure(*explorer, counter, "10,000 small files", work.filePath("small"), out,
            {"-r", "--preserve=timestamps"}, small_count);
    return 0;
}
