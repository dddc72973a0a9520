// Entering a large archive as a user does from the command line, whole process against whole
// process with the page cache warm: `quarvel --jump ARCHIVE --enter --print-tree` (the tree made
// offscreen, every row printed) against listing the archive with `bsdtar -tf`, `unzip -l` and
// `7zz l`, every output going to /dev/null. A zip of 100,000 entries, one of 1,000,000 and a
// tar.gz of 2,000,000 entries in 200 folders; also quarvel's peak memory per entry, over its peak
// for a zip of one entry. The archives are written by bsdtar from manifests of empty entries, in
// a temporary folder.
#include "bench_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

struct peer {
    QString name, aim;
    QStringList command; // the archive's path follows
};

struct archive {
    QString label, file;
    QString entries; // the manifest's lines: "NAME type=..."
    int count;
    QList<peer> peers;
};

const QString no_aim = QStringLiteral("-");

QString file_lines(const QString& names)
{
    return names + " | sed 's/$/ type=file size=0 mode=0644 time=1274091630.0/'";
}

QList<archive> archives()
{
    const peer bsdtar{"bsdtar -tf", "1.0", {"bsdtar", "-tf"}};
    const peer unzip{"unzip -l", "1.5", {"unzip", "-l"}};
    const peer sevenzip{"7zz l", no_aim, {"7zz", "l"}};
    peer bsdtar_tgz = bsdtar;
    bsdtar_tgz.aim = "1.2";
    return {
        {"enter zip of 100,000 entries", "many.zip", file_lines("seq -w 1 100000 | sed 's/^/e/'"),
         100000, {bsdtar, unzip, sevenzip}},
        {"enter zip of 1,000,000 entries", "huge.zip",
         file_lines("seq -w 1 1000000 | sed 's/^/e/'"), 1000000, {bsdtar, unzip}},
        {"enter tar.gz of 2,000,000 entries in 200 folders", "folders.tar.gz",
         "for d in $(seq -w 1 200); do echo \"d$d type=dir mode=0755 time=1274091630.0\"; "
             + file_lines("seq -w 1 10000 | sed \"s|^|d$d/f|\"") + "; done",
         2000000, {bsdtar_tgz}},
    };
}

void make(const QString& folder, const archive& wanted)
{
    const QString manifest = wanted.file + ".mtree";
    const QString format = wanted.file.endsWith(".zip") ? "--format zip -cf" : "-czf";
    run_process({"sh", "-c",
                 "{ echo '#mtree'; " + wanted.entries + "; } >" + manifest + " && bsdtar "
                     + format + ' ' + wanted.file + " @" + manifest + " && rm " + manifest},
                folder);
}

QStringList enter_command(const QString& path)
{
    return {QStringLiteral(QV_QUARVEL), "--jump", path, "--enter", "--print-tree"};
}

void measure(const QString& folder, const archive& wanted, long single_entry_peak_kib)
{
    const QString path = folder + '/' + wanted.file;
    std::vector<long> peaks;
    for (const peer& other : wanted.peers) {
        const paired_runs runs = alternate(
            [&] {
                const process_run run = run_process(enter_command(path));
                peaks.push_back(run.peak_kib);
                return run.ms;
            },
            [&] { return run_process(other.command + QStringList{path}).ms; });
        print_ratio(wanted.label, other.name, other.aim, runs);
    }
    std::sort(peaks.begin(), peaks.end());
    const double per_entry =
        double(peaks[peaks.size() / 2] - single_entry_peak_kib) * 1024 / wanted.count;
    print_note(QString::asprintf("%s: quarvel's peak memory %.0f bytes per entry",
                                 qPrintable(wanted.label), per_entry));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    const QString folder = work.path();
    make(folder, {"", "one.zip", file_lines("echo e1"), 1, {}});
    const long single_entry_peak = run_process(enter_command(folder + "/one.zip")).peak_kib;
    for (const archive& wanted : archives()) {
        make(folder, wanted);
        measure(folder, wanted, single_entry_peak);
        QFile::remove(folder + '/' + wanted.file);
    }
    return 0;
}
