// Lists a FAT folder of 10,000 entries through the disk image plug-in loaded on its own, item by
// item as the explorer makes their rows (name, size, time, icon, flags), once without and once
// with each entry's extents, against `fls` of the same folder (warm cache), in turn. Both sides do
// the listing only: the plug-in's image is open already, and fls's own start and image opening
// (fls of an empty folder of the same image, run right after) is taken off its time and printed.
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


namespace {

constexpr int entry_count = 10000;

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
    QDir().mkpath(work.filePath("EMPTY"));
    for (int n = 0; n < entry_count; ++n) {
        // Short upper-case names: mcopy would spend minutes making long names unique.
        QFile file(folder + QString::asprintf("/E%05d.TXT", n));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(100 + n % 3000, 'x'));
    }
    const QString image = work.filePath("fat.img");
    qputenv("MTOOLS_SKIP_CHECK", "1");
    if (!disk_kit::run("mkfs.vfat", {"-F", "32", "-C", image, "131072"}) ||
        !disk_kit::run("mcopy", {"-s", "-i", image, folder, work.filePath("EMPTY"), "::"}))
        qFatal("cannot make the image");
    const QString inode = disk_kit::inode_of(image, 0, "/MANY");
    const QString empty_inode = disk_kit::inode_of(image, 0, "/EMPTY");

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

    std::vector<double> fixed_costs;
    const auto fls_listing = [&] {
        const double whole = run_process({"fls", image, inode}).ms;
        const double fixed = run_process({"fls", image, empty_inode}).ms;
        fixed_costs.push_back(fixed);
        return whole - fixed;
    };
    const paired_runs plain = alternate([&] { return milliseconds([&] { list(*many, false); }); },
                                        fls_listing);
    print_ratio("FAT32 folder of 10,000 entries, listing", "fls, less its start", "-", plain);
    const paired_runs full = alternate(
        [&] {
            return milliseconds([&] {
                if (list(*many, true) != entry_count)
                    qFatal("the listing is not complete");
            });
        },
        fls_listing);
    print_ratio("FAT32 folder of 10,000 entries, listing with extents", "fls, less its start", "-",
                full);
    many->destroy();
    print_note(QString::asprintf("fls's start and image opening, taken off its side: %.1f ms",
                                 spread_of(fixed_costs).median));
    return 0;
}
