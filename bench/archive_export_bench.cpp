// Exporting out of an archive, whole process against whole process, each into a fresh folder
// beside the build with the page cache warm and earlier writes synced: a 1 GiB deflated zip
// member against `bsdtar -xf`, `unzip -q` and `7zz x`; a tar.xz of 10,000 files in 100 folders
// against `bsdtar -xf`. Our side is this program started again as "export ARCHIVE FOLDER": it
// makes the explorer through create_widget over the local files and archive plug-ins in the
// plugins folder beside it, enters the archive's row, and exports the rows inside as the context
// menu launches it. What each side wrote is compared. The zip is also exported with the manifest
// (all three digests of every file) against the same export without it.
#include "../tests/support/real_plugins.h"
#include "bench_support.h"
#include "qv/widget/create_widget.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/widget_impl.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

struct peer {
    QString name, aim;
    QStringList command; // {archive} and {folder} are replaced
};

struct archive {
    QString label, file, making;
    QList<peer> peers;
    bool manifest = false; // also with the manifest against without
};

QList<archive> archives()
{
    const peer bsdtar{"bsdtar -xf", "1.05", {"bsdtar", "-xf", "{archive}", "-C", "{folder}"}};
    const peer unzip{"unzip -q", "-", {"unzip", "-q", "{archive}", "-d", "{folder}"}};
    const peer sevenzip{"7zz x", "-", {"7zz", "x", "-y", "-bd", "-o{folder}", "{archive}"}};
    peer bsdtar_xz = bsdtar;
    bsdtar_xz.aim = "-";
    return {
        {"export 1 GiB deflated zip member", "big.zip",
         "head -c 805306368 /dev/urandom | base64 -w 76 | head -c 1073741824 >big.txt && "
         "zip -q -1 big.zip big.txt && rm big.txt",
         {bsdtar, unzip, sevenzip},
         true},
        {"export tar.xz of 10,000 files", "files.tar.xz",
         "mkdir t && cd t && for d in $(seq 100); do mkdir d$d; for f in $(seq 100); do "
         "head -c $((4096 + f * 41)) /dev/urandom | base64 >d$d/f$f.txt; done; done && cd .. && "
         "tar -I 'xz -T0' -cf files.tar.xz t && rm -rf t",
         {bsdtar_xz}},
    };
}

// Our side, in the child process.
lvi* row_at(widget_impl& explorer, const QString& path)
{
    if (!explorer.jump_to_path(path.toUtf8().constData(), false))
        qFatal("no row at %s", qPrintable(path));
    return static_cast<lvi*>(explorer.view()->selectedItems().first());
}

QList<lvi*> entered(widget_impl& explorer, lvi* row)
{
    explorer.launch([&explorer, row](cancel_token& cancel) { explorer.enter_item(row, cancel); });
    wait_until([&] { return !explorer.progress_dialog()->isVisible() && row->childCount() > 0; });
    QList<lvi*> rows;
    for (int i = 0; i < row->childCount(); ++i)
        rows << static_cast<lvi*>(row->child(i));
    return rows;
}

int export_side(const QString& archive_path, const QString& folder, bool manifest)
{
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, nullptr));
    if (!explorer)
        qFatal("no explorer");
    const QList<lvi*> rows = entered(*explorer, row_at(*explorer, archive_path));
    explorer->launch([explorer, rows, folder, manifest](cancel_token& cancel) {
        explorer->export_items(rows, folder, cancel, widget_impl::export_word::summary,
                               std::nullopt, manifest);
    });
    wait_until([&] { return !explorer->progress_dialog()->isVisible(); });
    return 0;
}

// The parent's side of a run: an empty folder, nothing of an earlier run left to write back.
void fresh(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    sync();
}

QStringList filled(QStringList command, const QString& archive_path, const QString& folder)
{
    return command.replaceInStrings("{archive}", archive_path).replaceInStrings("{folder}", folder);
}

void measure(const QString& work, const archive& wanted)
{
    run_process({"sh", "-c", wanted.making}, work);
    const QString path = work + '/' + wanted.file;
    run_process({"cat", path}); // into the page cache
    const QString ours = work + "/ours", theirs = work + "/theirs";
    for (const peer& other : wanted.peers) {
        const paired_runs runs = alternate(
            [&] {
                fresh(ours);
                return run_process({QCoreApplication::applicationFilePath(), "export", path, ours})
                    .ms;
            },
            [&] {
                fresh(theirs);
                return run_process(filled(other.command, path, theirs)).ms;
            });
        run_process({"diff", "-r", ours, theirs});
        print_ratio(wanted.label, other.name, other.aim, runs);
    }
    if (wanted.manifest) {
        const QString self = QCoreApplication::applicationFilePath();
        const paired_runs runs = alternate(
            [&] {
                fresh(ours);
                return run_process({self, "export-manifest", path, ours}).ms;
            },
            [&] {
                fresh(theirs);
                return run_process({self, "export", path, theirs}).ms;
            });
        run_process({"sh", "-c", "sha256sum --quiet -c quarvel-manifest-*.sha256"}, ours);
        print_ratio(wanted.label + " with the manifest", "our export without it", "1.15", runs);
    }
    QDir(ours).removeRecursively();
    QDir(theirs).removeRecursively();
    QFile::remove(path);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]).startsWith("export"))
        return export_side(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QByteArray(argv[1]) == "export-manifest");

    if (!lay_out_plugins({QV_LOCALFS_PLUGIN, QV_ARCHIVE_PLUGIN}))
        qFatal("cannot copy the plug-ins");
    // Beside the build, on the file system that both sides write to.
    QTemporaryDir work(QCoreApplication::applicationDirPath() + "/archive_export_bench-XXXXXX");
    for (const archive& wanted : archives())
        measure(work.path(), wanted);
    return 0;
}
