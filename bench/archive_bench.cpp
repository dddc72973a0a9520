// The archive plug-in in the real widget, each figure a ratio to bsdtar doing the same work in the
// same run (page cache warm for both, median of three rounds): entering a zip of 100,000 entries
// until its rows show, against `bsdtar -tf`; exporting a 1 GiB deflated member of a zip and a
// .tar.xz of 10,000 files, against `bsdtar -xf`. Also the memory that entering the zip takes
// beyond its rows (the same rows shown from a local folder), and the process's peak growth.
// Everything is made in a temporary folder and deleted again.
#include "../tests/engine/common/plugin_folder.h"
#include "qv/widget/lvi.h"
#include "qv/widget/progr.h"
#include "qv/widget/widget_impl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

extern "C" qv::widget* create_widget(QWidget* parent, bool multi_select,
                                     qv::client_callbacks* sink);

namespace {

constexpr int rounds = 3;
constexpr int zip_entries = 100000;

void shell(const QString& folder, const QString& command)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("failed: %s", qPrintable(command));
}

double milliseconds(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

// Runs the event loop until done() holds, looking every 5 ms.
void wait_until(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    look.start(5);
    loop.exec();
}

lvi* row_at(widget_impl& explorer, const QString& path)
{
    explorer.reset();
    if (!explorer.jump_to_path(path.toUtf8().constData(), false))
        qFatal("no row at %s", qPrintable(path));
    return static_cast<lvi*>(explorer.view()->selectedItems().first());
}

// Enters the row and waits until its rows are shown; its rows.
QList<lvi*> enter(widget_impl& explorer, lvi* row, int expected)
{
    explorer.launch([&explorer, row](cancel_token& cancel) { explorer.enter_item(row, cancel); });
    wait_until([&] { return !explorer.progress_dialog()->isVisible() && row->childCount() >= expected; });
    QList<lvi*> rows;
    for (int i = 0; i < row->childCount(); ++i)
        rows << static_cast<lvi*>(row->child(i));
    return rows;
}

void run_export(widget_impl& explorer, const QList<lvi*>& rows, const QString& destination)
{
    explorer.launch([&explorer, rows, destination](cancel_token& cancel) {
        explorer.export_items(rows, destination, cancel);
    });
    wait_until([&] { return !explorer.progress_dialog()->isVisible(); });
}

long peak_rss_kib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

void print(const char* label, std::vector<std::pair<double, double>> runs)
{
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
        return a.second / a.first < b.second / b.first;
    });
    const auto& median = runs[runs.size() / 2];
    std::printf("%-34s %10.0f %10.0f %8.3f\n", label, median.first, median.second,
                median.second / median.first);
}

void bench_enter(widget_impl& explorer, const QString& zip)
{
    std::vector<std::pair<double, double>> runs;
    shell(".", "bsdtar -tf '" + zip + "' >/dev/null");
    for (int i = 0; i < rounds; ++i) {
        const double baseline = milliseconds([&] { shell(".", "bsdtar -tf '" + zip + "' >/dev/null"); });
        lvi* row = row_at(explorer, zip);
        const double ours = milliseconds([&] { enter(explorer, row, zip_entries); });
        runs.emplace_back(baseline, ours);
    }
    print("enter zip of 100,000 entries", runs);
}

size_t heap_in_use()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// The rows themselves are measured as the same 100,000 names shown from a local folder; what
// entering the zip holds beyond that is the plug-in's. The peak is the process's high-water mark.
void bench_memory(widget_impl& explorer, const QString& zip, const QString& folder)
{
    explorer.reset();
    const size_t heap_start = heap_in_use();
    lvi* folder_row = row_at(explorer, folder);
    folder_row->setOpen(true);
    if (folder_row->childCount() != zip_entries)
        qFatal("the folder shows %d rows", folder_row->childCount());
    const double folder_rows = double(heap_in_use() - heap_start) / zip_entries;
    explorer.reset();
    const size_t heap_before = heap_in_use();
    const long peak_before = peak_rss_kib();
    enter(explorer, row_at(explorer, zip), zip_entries);
    const double zip_rows = double(heap_in_use() - heap_before) / zip_entries;
    const double peak = double(peak_rss_kib() - peak_before) * 1024 / zip_entries;
    std::printf("heap per entry: %.0f bytes entered from the zip, %.0f for the same rows from a folder:"
                " %.0f beyond the rows; peak RSS growth %.0f bytes per entry\n",
                zip_rows, folder_rows, zip_rows - folder_rows, peak);
}

void bench_export(widget_impl& explorer, const char* label, const QString& archive,
                  const QString& out, int expected_rows)
{
    std::vector<std::pair<double, double>> runs;
    shell(".", "cat '" + archive + "' >/dev/null");
    for (int i = 0; i < rounds; ++i) {
        const QString theirs = out + "/theirs", mine = out + "/mine";
        QDir().mkpath(theirs);
        QDir().mkpath(mine);
        sync();
        const double baseline = milliseconds([&] { shell(theirs, "bsdtar -xf '" + archive + "'"); });
        const QList<lvi*> rows = enter(explorer, row_at(explorer, archive), expected_rows);
        sync();
        const double ours = milliseconds([&] { run_export(explorer, rows, mine); });
        shell(out, "diff -r theirs mine >/dev/null");
        QDir(theirs).removeRecursively();
        QDir(mine).removeRecursively();
        runs.emplace_back(baseline, ours);
    }
    print(label, runs);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plugin_folder plugins;
    QDir().mkpath(plugin_folder::path());
    QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so"));
    QFile::copy(QStringLiteral(QV_ARCHIVE_PLUGIN), plugin_folder::path_of("archive.so"));
    QTemporaryDir work;
    const QString dir = work.path();
    std::printf("making the archives in %s ...\n", qPrintable(dir));
    std::fflush(stdout);
    shell(dir, "mkdir many && cd many && seq -w 1 100000 | sed 's/^/entry-/' | xargs touch && "
               "bsdtar --format zip -cf ../many.zip .");
    shell(dir, "head -c 805306368 /dev/urandom | base64 -w 76 | head -c 1073741824 >big.txt && "
               "zip -q -1 big.zip big.txt && rm big.txt");
    shell(dir, "mkdir t && cd t && for d in $(seq 100); do mkdir d$d; for f in $(seq 100); do "
               "head -c $((4096 + f * 41)) /dev/urandom | base64 >d$d/f$f.txt; done; done && cd .. && "
               "tar -I 'xz -T0' -cf files.tar.xz t && rm -rf t");

    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, nullptr));
    std::printf("%-34s %10s %10s %8s\n", "", "bsdtar ms", "ours ms", "ratio");
    // First, while the process's high-water mark is still its own.
    bench_memory(*explorer, dir + "/many.zip", dir + "/many");
    bench_enter(*explorer, dir + "/many.zip");
    bench_export(*explorer, "export 1 GiB deflated member", dir + "/big.zip", dir, 1);
    bench_export(*explorer, "export tar.xz of 10,000 files", dir + "/files.tar.xz", dir, 1);
    explorer->reset();
    return 0;
}
