// Exports every file of a 256 MiB ext4 image holding 3,000 files through the explorer (the local
// files and disk image plug-ins in the plugins folder beside it), as the context menu launches
// the export, against `tsk_recover -a` of the same image, in turn, both into fresh folders with
// the page cache warm and earlier writes synced. The explorer has the image open already;
// tsk_recover's start and image opening (its run over an image of the same size without files,
// right after) is taken off its time and printed.
#include "../tests/plugins/disk/common/disk_kit.h"
#include "../tests/support/real_plugins.h"
#include "bench_support.h"
#include "qv/widget/create_widget.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/widget_impl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>


namespace {

constexpr int file_count = 3000;

// 3,000 files of 4 KiB to 124 KiB in 30 folders, about 190 MiB in all.
void make_tree(const QString& root)
{
    for (int n = 0; n < file_count; ++n) {
        const QString folder = root + QString::asprintf("/d%02d", n % 30);
        QDir().mkpath(folder);
        QFile file(folder + QString::asprintf("/f%04d.bin", n));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        QByteArray bytes(4096 * (1 + n % 31), char(n));
        file.write(bytes);
    }
}

// The image's row, entered as a double-click enters it.
lvi* entered_image(widget_impl& explorer, const QString& image)
{
    if (!explorer.jump_to_path(image.toUtf8().constData(), false))
        qFatal("no row at %s", qPrintable(image));
    auto* row = static_cast<lvi*>(explorer.view()->selectedItems().first());
    emit explorer.view()->itemDoubleClicked(row, 0);
    wait_until([&] { return !explorer.progress_dialog()->isVisible(); });
    if (row->childCount() == 0)
        qFatal("the image was not opened");
    return row;
}

void export_all(widget_impl& explorer, lvi* image, const QString& destination)
{
    QList<lvi*> rows;
    for (int i = 0; i < image->childCount(); ++i)
        rows << static_cast<lvi*>(image->child(i));
    widget_impl* target = &explorer;
    explorer.launch([=](cancel_token& c) { target->export_items(rows, destination, c); });
    wait_until([&] { return !explorer.progress_dialog()->isVisible(); });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!lay_out_plugins({QV_LOCALFS_PLUGIN, QV_DISK_PLUGIN}))
        qFatal("cannot copy the plug-ins");
    // Beside the build, on the file system that both copies write to.
    QTemporaryDir work(QCoreApplication::applicationDirPath() + "/disk_export_bench-XXXXXX");
    make_tree(work.filePath("tree"));
    const QString image = work.filePath("disk.img");
    const QString empty_image = work.filePath("empty.img");
    if (!disk_kit::run("mke2fs", {"-q", "-t", "ext4", "-d", work.filePath("tree"), image, "256M"})
        || !disk_kit::run("mke2fs", {"-q", "-t", "ext4", empty_image, "256M"}))
        qFatal("cannot make the image");

    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, nullptr));
    lvi* row = entered_image(*explorer, image);
    const QString theirs = work.filePath("tsk"), ours = work.filePath("ours");
    const QString nothing = work.filePath("nothing");
    std::vector<double> fixed_costs;
    const paired_runs runs = alternate(
        [&] {
            QDir(ours).removeRecursively();
            QDir().mkpath(ours);
            sync();
            return milliseconds([&] { export_all(*explorer, row, ours); });
        },
        [&] {
            QDir(theirs).removeRecursively();
            QDir(nothing).removeRecursively();
            sync();
            const double whole = run_process({"tsk_recover", "-a", image, theirs}).ms;
            const double fixed = run_process({"tsk_recover", "-a", empty_image, nothing}).ms;
            fixed_costs.push_back(fixed);
            return whole - fixed;
        });
    print_ratio("export 3,000 files of a 256 MiB ext4 image", "tsk_recover -a, less its start", "-",
                runs);
    print_note(QString::asprintf("tsk_recover's start and image opening: %.1f ms",
                                 spread_of(fixed_costs).median));
    return 0;
}
