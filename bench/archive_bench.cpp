// The archive plug-in in the real widget, each figure a ratio to bsdtar doing the same work in the
// same run (page cache warm for both, median of three rounds): entering a zip of 100,000 entries
// until its rows show, against `bsdtar -tf`; exporting a 1 GiB deflated member of a zip and a
// .tar.xz of 10,000 files, against `bsdtar -xf`. Also the memory that entering the zip takes
// in the plug-in's own tree, with its rows, and the process's peak growth.
// Everything is made in a temporary folder and deleted again.
#include "../tests/engine/common/plugin_folder.h"
#include "bench_support.h"
#include "open_archive.h"
#include "qv/widget/lvi.h"
#include "qv/widget/progr.h"
#include "qv/widget/widget_impl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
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

// A local file as the one block of an item to open, for the plug-in's core called alone.
class file_block final : public qv::rwb {
public:
    file_block(int fd, unsigned long long size) : fd_(fd), size_(size) {}
    const char* name() override { return "many.zip"; }
    void prepare(int) override {}
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        return pread(fd_, buffer, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
    }
    unsigned long long size() override { return size_; }
    void destroy() override { delete this; }

private:
    ~file_block() = default;
    int fd_;
    unsigned long long size_;
};

class file_info final : public qv::open_info {
public:
    file_info(int fd, unsigned long long size) : fd_(fd), size_(size) {}
    qv::enumerator<qv::rwb>* rwbs() override
    {
        struct one final : qv::enumerator<qv::rwb> {
            qv::rwb* block;
            qv::rwb* next() override { return std::exchange(block, nullptr); }
            void destroy() override { qv::delete_destroyable()(block); delete this; }
        };
        auto* blocks = new one;
        blocks->block = new file_block(fd_, size_);
        return blocks;
    }
    qv::enumerator<qv::rwb>* find_rwbs(qv::find_key) override { return nullptr; }
    void reserved() override {}
    qv::item_flags flags() override { return 0; }
    void destroy() override { delete this; }

private:
    ~file_info() = default;
    int fd_;
    unsigned long long size_;
};

size_t heap_in_use()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// The plug-in's own share: the heap that its entry tree holds once the zip is listed, with its
// core called alone. Then the whole of entering in the widget, rows included, and the process's
// peak growth while it does.
void bench_memory(widget_impl& explorer, const QString& zip)
{
    const int fd = open(QFile::encodeName(zip).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        qFatal("cannot open %s", qPrintable(zip));
    const size_t heap_alone = heap_in_use();
    qv::enumerator<qv::item>* contents = open_archive(new file_info(fd, st.st_size), nullptr);
    const double tree = double(heap_in_use() - heap_alone) / zip_entries;
    contents->destroy();
    close(fd);

    explorer.reset();
    const size_t heap_before = heap_in_use();
    const long peak_before = peak_rss_kib();
    enter(explorer, row_at(explorer, zip), zip_entries);
    const double entered = double(heap_in_use() - heap_before) / zip_entries;
    const double peak = double(peak_rss_kib() - peak_before) * 1024 / zip_entries;
    std::printf("bytes per entry: %.0f in the plug-in's tree, %.0f for entering with the rows,"
                " peak RSS growth %.0f\n", tree, entered, peak);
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
               "bsdtar --format zip -cf ../many.zip . && cd .. && rm -rf many");
    shell(dir, "head -c 805306368 /dev/urandom | base64 -w 76 | head -c 1073741824 >big.txt && "
               "zip -q -1 big.zip big.txt && rm big.txt");
    shell(dir, "mkdir t && cd t && for d in $(seq 100); do mkdir d$d; for f in $(seq 100); do "
               "head -c $((4096 + f * 41)) /dev/urandom | base64 >d$d/f$f.txt; done; done && cd .. && "
               "tar -I 'xz -T0' -cf files.tar.xz t && rm -rf t");

    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, nullptr));
    std::printf("%-34s %10s %10s %8s\n", "", "bsdtar ms", "ours ms", "ratio");
    // First, while the process's high-water mark is still its own.
    bench_memory(*explorer, dir + "/many.zip");
    bench_enter(*explorer, dir + "/many.zip");
    bench_export(*explorer, "export 1 GiB deflated member", dir + "/big.zip", dir, 1);
    bench_export(*explorer, "export tar.xz of 10,000 files", dir + "/files.tar.xz", dir, 1);
    explorer->reset();
    return 0;
}
