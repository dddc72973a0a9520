// An E01 set (ewfacquire, in three segments) of a 256 MiB ext4 image holding 2,000 files of
// incompressible bytes, read through the disk image plug-in loaded on its own against The Sleuth
// Kit's tools on the same set: every file read and written into a fresh folder against
// `tsk_recover -a`, and the root folder listed against `fls`. Each plug-in step opens the set
// anew, as a process does. The tools' process start (dynamic loading of libtsk and libewf with
// their libraries) is measured apart as `tsk_recover -V`, which loads the same and exits, and
// the ratios are printed without and with it added to the plug-in's side. Rounds alternate which
// side runs first; the median and the range of seven rounds after a warming one are printed.
#include "../tests/plugin_stubs.h"
#include "../tests/plugins/disk/common/disk_kit.h"
#include "../tests/plugins/disk/common/local_blocks.h"
#include "bench_support.h"

#include <qv/item.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int file_count = 2000;
constexpr int rounds = 7;

// A local file and the segments beside it.
class set_info final : public qv::open_info {
public:
    explicit set_info(const QString& path) : path_(path) {}
    qv::enumerator<qv::rwb>* rwbs() override { return new one_block(new file_rwb(path_)); }
    qv::enumerator<qv::rwb>* find_rwbs(qv::find_key key) override
    {
        const QString sibling = QFileInfo(path_).dir().filePath(QString::fromUtf8(key));
        return QFileInfo(sibling).isFile() ? new one_block(new file_rwb(sibling)) : nullptr;
    }
    void reserved() override {}
    qv::item_flags flags() override { return 0; }
    void destroy() override { delete this; }

private:
    QString path_;
};

// 2,000 files of 1 KiB to about 190 KiB in 20 folders, about 180 MiB in all.
void make_tree(const QString& root)
{
    QRandomGenerator random(7);
    for (int n = 0; n < file_count; ++n) {
        const QString folder = root + QString::asprintf("/dir%02d", n % 20);
        QDir().mkpath(folder);
        QByteArray bytes(1024 + (n * 7919) % (190 * 1024), Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QFile file(folder + QString::asprintf("/file%04d.bin", n));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}

class plugin {
public:
    plugin() : library_(QV_DISK_PLUGIN)
    {
        auto load = reinterpret_cast<qv_load_fn>(library_.resolve("load"));
        open_ = reinterpret_cast<qv_open_fn>(library_.resolve("open"));
        if (!load || !open_ || !load())
            qFatal("cannot load the disk image plug-in");
    }
    qv::enumerator<qv::item>* open(const QString& path)
    {
        qv::enumerator<qv::item>* items = open_(new set_info(path), &callbacks_);
        if (!items)
            qFatal("the plug-in does not open %s", qPrintable(path));
        return items;
    }

private:
    QLibrary library_;
    qv_open_fn open_ = nullptr;
    quiet_callbacks callbacks_;
};

// Writes every file below items into folder, as tsk_recover does; returns the files written.
int recover(qv::enumerator<qv::item>* items, const QString& folder)
{
    int written = 0;
    std::vector<char> buffer(1 << 20);
    while (qv::item* item = items->next()) {
        const QString path = folder + '/' + QString::fromUtf8(item->name());
        if (item->is_folder()) {
            QDir().mkpath(path);
            written += recover(item->children(), path);
        } else if (qv::enumerator<qv::rwb>* blocks = item->rwbs()) {
            qv::rwb* block = blocks->next();
            QFile file(path);
            if (!block || !file.open(QIODevice::WriteOnly))
                qFatal("cannot copy %s", qPrintable(path));
            const unsigned long long size = block->size();
            for (unsigned long long at = 0; at < size; at += buffer.size()) {
                const auto count = unsigned(std::min<unsigned long long>(buffer.size(), size - at));
                if (!block->read(at, buffer.data(), count) ||
                    file.write(buffer.data(), count) != count)
                    qFatal("cannot copy %s", qPrintable(path));
            }
            block->destroy();
            blocks->destroy();
            ++written;
        }
        item->destroy();
    }
    items->destroy();
    return written;
}

// What the explorer asks of each row of the root folder; returns the rows.
int list_root(qv::enumerator<qv::item>* items)
{
    int rows = 0;
    while (qv::item* item = items->next()) {
        item->name();
        item->size();
        item->modified();
        item->flags();
        item->is_folder();
        qv::delete_destroyable()(item->icon());
        item->destroy();
        ++rows;
    }
    items->destroy();
    return rows;
}

struct series {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double low() const { return *std::min_element(values.begin(), values.end()); }
    double high() const { return *std::max_element(values.begin(), values.end()); }
};

void print(const char* what, const series& ms)
{
    std::printf("%-44s %10.1f ms  (%.1f to %.1f)\n", what, ms.median(), ms.low(), ms.high());
}

void print_ratio(const char* what, const series& ratio)
{
    std::printf("%-44s %10.3f     (%.3f to %.3f)\n", what, ratio.median(), ratio.low(),
                ratio.high());
}

// Runs first and second in this order or the other, by round.
void alternated(int round, const std::function<void()>& first, const std::function<void()>& second)
{
    if (round % 2 == 0) {
        first();
        second();
    } else {
        second();
        first();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Beside the build, on the file system that both sides write to.
    QTemporaryDir work(QCoreApplication::applicationDirPath() + "/ewf_bench-XXXXXX");
    make_tree(work.filePath("tree"));
    const QString raw = work.filePath("disk.img");
    if (!disk_kit::run("mke2fs", {"-q", "-t", "ext4", "-d", work.filePath("tree"), raw, "256M"}) ||
        !disk_kit::run("ewfacquire", {"-u", "-q", "-t", work.filePath("disk"), "-S", "100MiB",
                                      "-c", "fast", raw}))
        qFatal("cannot make the image");
    QFile::remove(raw);
    const QString e01 = work.filePath("disk.E01");

    plugin disk;
    series tsk_recover, ours_read, fls, ours_list, start;
    series read_ratio, read_with_start, list_ratio, list_with_start;
    for (int round = 0; round <= rounds; ++round) {
        const QString theirs = work.filePath("tsk"), mine = work.filePath("ours");
        QDir(theirs).removeRecursively();
        QDir(mine).removeRecursively();
        QDir().mkpath(mine);
        sync();
        double t_recover = 0, t_read = 0, t_fls = 0, t_list = 0;
        alternated(
            round,
            [&] {
                t_recover =
                    milliseconds([&] { disk_kit::run("tsk_recover", {"-a", e01, theirs}); });
                sync();
            },
            [&] {
                t_read = milliseconds([&] {
                    if (recover(disk.open(e01), mine) != file_count)
                        qFatal("not every file was read");
                });
                sync();
            });
        alternated(
            round, [&] { t_fls = milliseconds([&] { disk_kit::run("fls", {e01}); }); },
            [&] {
                t_list = milliseconds([&] {
                    if (list_root(disk.open(e01)) < 20)
                        qFatal("the root folder is not complete");
                });
            });
        const double t_start = milliseconds([&] { disk_kit::run("tsk_recover", {"-V"}); });
        if (round == 0)
            continue;  // the first round warms the cache
        tsk_recover.add(t_recover);
        ours_read.add(t_read);
        fls.add(t_fls);
        ours_list.add(t_list);
        start.add(t_start);
        read_ratio.add(t_read / t_recover);
        read_with_start.add((t_read + t_start) / t_recover);
        list_ratio.add(t_list / t_fls);
        list_with_start.add((t_list + t_start) / t_fls);
    }
    std::printf("E01 of a 256 MiB ext4 image, 2,000 files; median of %d rounds (range)\n", rounds);
    print("tsk_recover -a", tsk_recover);
    print("plug-in: open, read and write every file", ours_read);
    print("fls of the root folder", fls);
    print("plug-in: open, list the root folder", ours_list);
    print("a tool's process start (tsk_recover -V)", start);
    print_ratio("read every file / tsk_recover", read_ratio);
    print_ratio("the same, with a process start", read_with_start);
    print_ratio("list the root / fls", list_ratio);
    print_ratio("the same, with a process start", list_with_start);
    return 0;
}
