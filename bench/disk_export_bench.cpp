// Exports every file of a 256 MiB ext4 image holding 3,000 files through the explorer (the local
// files and disk image plug-ins in the plugins folder beside it), as the context menu launches
// the export, against `tsk_recover -a` of the same image in the same run, both into fresh
// folders with the page cache warm; the median of five rounds, printed as a ratio.
#include "../tests/plugins/disk/common/disk_kit.h"
#include "bench_support.h"
#include "qv/widget/lvi.h"
#include "qv/widget/progr.h"
#include "qv/widget/widget_impl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

extern "C" qv::widget* create_widget(QWidget* parent, bool multi_select,
                                     qv::client_callbacks* sink);

namespace {

constexpr int file_count = 3000;
constexpr int rounds = 5;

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
    const QString plugins = QCoreApplication::applicationDirPath() + "/plugins";
    QDir(plugins).removeRecursively();
    QDir().mkpath(plugins);
    if (!QFile::copy(QV_LOCALFS_PLUGIN, plugins + "/localfs.so") ||
        !QFile::copy(QV_DISK_PLUGIN, plugins + "/disk.so"))
        qFatal("cannot copy the plug-ins");
    // Beside the build, on the file system that both copies write to.
    QTemporaryDir work(QCoreApplication::applicationDirPath() + "/disk_export_bench-XXXXXX");
    make_tree(work.filePath("tree"));
    const QString image = work.filePath("disk.img");
    if (!disk_kit::run("mke2fs", {"-q", "-t", "ext4", "-d", work.filePath("tree"), image, "256M"}))
        qFatal("cannot make the image");

    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, nullptr));
    lvi* row = entered_image(*explorer, image);
    std::vector<double> ratios;
    double tsk_ms = 0, export_ms = 0;
    for (int i = 0; i <= rounds; ++i) {
        const QString a = work.filePath("tsk"), b = work.filePath("ours");
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
        QDir().mkpath(b);
        sync();
        const double tsk = milliseconds([&] { disk_kit::run("tsk_recover", {"-a", image, a}); });
        sync();
        const double ours = milliseconds([&] { export_all(*explorer, row, b); });
        if (i == 0)
            continue;  // the first round warms the cache
        ratios.push_back(ours / tsk);
        tsk_ms += tsk;
        export_ms += ours;
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-34s %12s %12s %16s\n", "", "tsk_recover ms", "export ms", "export / tsk");
    std::printf("%-34s %12.0f %12.0f %16.3f\n", "256 MiB ext4, 3,000 files (median)",
                tsk_ms / rounds, export_ms / rounds, ratios[ratios.size() / 2]);
    return 0;
}
