// quarvel's start, whole process against whole process: `quarvel --jump FOLDER --enter
// --print-tree` on the sample folder (the window made offscreen, the folder's rows shown and
// printed, the process ended) against plain_tree_program doing the same with a QTreeWidget, in
// turn. Once with the application folder as built, every plug-in in it, and once with a copy of
// that folder that holds only the local files plug-in: the difference is what loading the
// archive and disk image plug-ins (and the libraries they bring) costs at start.
// Usage: startup_bench SAMPLE_FOLDER
#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QStringList start_command(const QString& quarvel, const QString& folder)
{
    return {quarvel, "--jump", folder, "--enter", "--print-tree"};
}

// A copy of the application folder whose plugins folder holds the local files plug-in alone.
QString local_files_only(const QString& copy)
{
    const QString app_dir = QFileInfo(QStringLiteral(QV_QUARVEL)).absolutePath();
    run_process({"cp", "-a", app_dir, copy});
    for (const QFileInfo& plugin : QDir(copy + "/plugins").entryInfoList(QDir::Files)) {
        if (plugin.fileName() != "localfs.so")
            QFile::remove(plugin.filePath());
    }
    return copy + '/' + QFileInfo(QStringLiteral(QV_QUARVEL)).fileName();
}

// A start takes a tenth of a second, and the machine's noise is of that order: more rounds.
constexpr int start_rounds = 21;

paired_runs measure(const QString& quarvel, const QString& folder)
{
    const QString plain = QStringLiteral(QV_PLAIN_TREE_PROGRAM);
    return alternate([&] { return run_process(start_command(quarvel, folder)).ms; },
                     [&] { return run_process({plain, folder}).ms; }, start_rounds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 || !QFileInfo(argv[1]).isDir())
        qFatal("usage: startup_bench SAMPLE_FOLDER");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // Beside the build: the copy is made with the same files.
    QTemporaryDir work(QCoreApplication::applicationDirPath() + "/startup_bench-XXXXXX");

    const QString every = QStringLiteral(QV_QUARVEL);
    const QString local = local_files_only(work.filePath("app"));
    print_ratio("start to the shown sample folder", "plain Qt widget program", "1.5",
                measure(every, folder));
    print_ratio("start to the shown sample folder, local files plug-in only",
                "plain Qt widget program", "-", measure(local, folder));
    const paired_runs plugins =
        alternate([&] { return run_process(start_command(every, folder)).ms; },
                  [&] { return run_process(start_command(local, folder)).ms; }, start_rounds);
    print_ratio("start with every plug-in", "start with the local files plug-in only", "-",
                plugins);
    print_note(QString::asprintf("loading the archive and disk image plug-ins at start: %.1f ms",
                                 spread_of(plugins.ours).median - spread_of(plugins.peer).median));
    return 0;
}
