// Lists a FAT folder of 10,000 entries through the disk image plug-in, item by item as the
// explorer makes their rows (name, size, time, icon, flags), once without and once with each
// entry's extents, against `fls` of the same folder in the same run (warm cache); the median of
// five rounds, printed as ratios.
#include "../tests/plugin_stubs.h"
#include "../tests/plugins/disk/common/disk_kit.h"
#include "../tests/plugins/disk/common/local_blocks.h"
#include "bench_support.h"

#include <qv/item.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int entry_count = 10000;
constexpr int rounds = 5;

class file_info final : public qv::open_info {
public:
    explicit file_info(const QString& path) : path_(path) {}
    qv::enumerator<qv::rwb>* rwbs() override { return new one_block(new file_rwb(path_)); }
    qv::enumerator<qv::rwb>* find_rwbs(qv::find_key) override { return nullptr; }
    void reserved() override {}
    qv::item_flags flags() override { return 0; }
    void destroy() override { delete this; }

private:
    QString path_;
};

// What the explorer asks of each child row when it makes it; returns the entries seen.
int list(qv::item& folder, bool extents)
{
    int seen = 0;
    qv::enumerator<qv::item>* children = folder.children();
    while (qv::item* child = children->next()) {
        child->name();
        child->size();
        child->modified();
        child->flags();
        qv::delete_destroyable()(child->icon());
        if (extents) {
            if (qv::extents* runs = child->extents()) {
                unsigned int key, aux;
                unsigned long long first, second;
                for (unsigned long long i = 0; i < runs->count(); ++i)
                    runs->get(i, &key, &aux, &first, &second);
                runs->destroy();
            }
        }
        child->destroy();
        ++seen;
    }
    children->destroy();
    return seen;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString folder = work.filePath("MANY");
    QDir().mkpath(folder);
    for (int n = 0; n < entry_count; ++n) {
        // Short upper-case names: mcopy would spend minutes making long names unique.
        QFile file(folder + QString::asprintf("/E%05d.TXT", n));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(100 + n % 3000, 'x'));
    }
    const QString image = work.filePath("fat.img");
    qputenv("MTOOLS_SKIP_CHECK", "1");
    if (!disk_kit::run("mkfs.vfat", {"-F", "32", "-C", image, "131072"}) ||
        !disk_kit::run("mcopy", {"-s", "-i", image, folder, "::"}))
        qFatal("cannot make the image");
    const QString inode = disk_kit::inode_of(image, 0, "/MANY");

    QLibrary library(QV_DISK_PLUGIN);
    auto load = reinterpret_cast<qv_load_fn>(library.resolve("load"));
    auto open = reinterpret_cast<qv_open_fn>(library.resolve("open"));
    if (!load || !open || !load())
        qFatal("cannot load the disk image plug-in");
    quiet_callbacks callbacks;
    qv::enumerator<qv::item>* root = open(new file_info(image), &callbacks);
    qv::item* many = nullptr;
    while (qv::item* item = root->next()) {
        if (QByteArray(item->name()) == "MANY")
            many = item;
        else
            item->destroy();
    }
    root->destroy();
    if (!many)
        qFatal("no folder MANY in the image");

    std::vector<double> plain, with_extents;
    double fls_total = 0, plain_total = 0, extents_total = 0;
    for (int i = 0; i <= rounds; ++i) {
        const double fls = milliseconds([&] { disk_kit::run("fls", {image, inode}); });
        const double bare = milliseconds([&] { list(*many, false); });
        const double full = milliseconds([&] {
            if (list(*many, true) != entry_count)
                qFatal("the listing is not complete");
        });
        if (i == 0)
            continue;  // the first round warms the cache
        plain.push_back(bare / fls);
        with_extents.push_back(full / fls);
        fls_total += fls;
        plain_total += bare;
        extents_total += full;
    }
    many->destroy();
    std::sort(plain.begin(), plain.end());
    std::sort(with_extents.begin(), with_extents.end());
    std::printf("%-40s %10s %14s\n", "FAT32 folder of 10,000 entries", "mean ms", "median / fls");
    std::printf("%-40s %10.1f %14s\n", "fls", fls_total / rounds, "1.000");
    std::printf("%-40s %10.1f %14.3f\n", "plug-in listing, without extents", plain_total / rounds,
                plain[plain.size() / 2]);
    std::printf("%-40s %10.1f %14.3f\n", "plug-in listing, with extents", extents_total / rounds,
                with_extents[with_extents.size() / 2]);
    return 0;
}
