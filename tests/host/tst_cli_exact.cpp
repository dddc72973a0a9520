// quarvel --jump PATH [--enter] --export DIR makes an exact copy: permissions, nanosecond times,
// name bytes and links come out as the source has them, what cannot be copied is named, and
// what landed survives a power cut. The real executable over the real local files and archive
// plug-ins; sources made here by the standard tools.
#include "app_folder.h"
#include "cli_run.h"
#include "file_tree.h"

#include <QDateTime>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// "path: 755" for every entry, the mode bits that mask keeps.
QStringList modes_of(const QString& root, unsigned int mask)
{
    return entries_of(root.toUtf8(), [mask](const QByteArray&, const struct stat& status) {
        return ": " + QString::number(status.st_mode & mask, 8);
    });
}

QString time_text(const timespec& at)
{
    return QDateTime::fromSecsSinceEpoch(at.tv_sec, Qt::UTC)
               .toString("yyyy-MM-dd hh:mm:ss.")
        + QString::number(at.tv_nsec).rightJustified(9, '0');
}

// "path: 2010-05-17 10:20:30.123456789" for every entry, its modification time in UTC.
QStringList times_of(const QString& root)
{
    return entries_of(root.toUtf8(), [](const QByteArray&, const struct stat& status) {
        return ": " + time_text(status.st_mtim);
    });
}

// What an export must leave as it was of a file: which file it is, and its mode and time.
QString identity_text(const QString& path)
{
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "missing";
    return QString("inode %1, %2 links, mode %3, modified %4")
        .arg(status.st_ino)
        .arg(status.st_nlink)
        .arg(status.st_mode & 07777, 0, 8)
        .arg(time_text(status.st_mtim));
}

// A system tool, its standard output in out; false when it fails or does not end in time.
bool run_tool(const QString& program, const QStringList& arguments, QString* out = nullptr)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(run_ms) || tool.exitStatus() != QProcess::NormalExit) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return tool.exitCode() == 0;
}

// A file-system image on a loop device, mounted: unmounted and detached on every way out.
struct loop_mount {
    QString device;     // once attached
    QString mountpoint; // while mounted

    loop_mount() = default;
    loop_mount(const loop_mount&) = delete;
    loop_mount& operator=(const loop_mount&) = delete;
    ~loop_mount()
    {
        if (!mountpoint.isEmpty() && !run_tool("umount", {mountpoint}))
            run_tool("umount", {"-l", mountpoint});
        if (!device.isEmpty())
            run_tool("losetup", {"-d", device});
    }
};

} // namespace

class tst_cli_exact : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void permissions_data();
    void permissions();
    void nanosecond_times_data();
    void nanosecond_times();
    void file_onto_itself_data();
    void file_onto_itself();
    void names_that_are_not_utf8_data();
    void names_that_are_not_utf8();
    void member_stored_twice();
    void partial_file_names_data();
    void partial_file_names();
    void links_and_fifos_data();
    void links_and_fifos();
    void name_length_data();
    void name_length();
    void absolute_member_name();
    void survives_a_power_cut();

private:
    bool make(const QString& commands) { return make_files(work_->path(), commands); }
    QString work(const QString& path) const { return work_->filePath(path); }
    run_result run(const QStringList& arguments);
    // --jump to path below the sources, --export into the export's folder.
    run_result export_from(const QString& path, const QStringList& options = {});

    QTemporaryDir config_;              // the runs' settings
    std::optional<QTemporaryDir> work_; // the sources of each case, made by the case
    std::optional<QTemporaryDir> out_;  // the export's folder, empty for each case
};

void tst_cli_exact::initTestCase()
{
    lay_out_app_folder({QUARVEL_EXECUTABLE, QV_WIDGET_LIBRARY, QV_BASELIB_LIBRARY},
                       {LOCALFS_PLUGIN, ARCHIVE_PLUGIN});
    QVERIFY(config_.isValid());
}

void tst_cli_exact::init()
{
    work_.emplace();
    out_.emplace();
    QVERIFY(work_->isValid());
    QVERIFY(out_->isValid());
}

// QTemporaryDir cannot remove names that are not UTF-8.
void tst_cli_exact::cleanup()
{
    QProcess::execute("rm", {"-rf", work_->path(), out_->path()});
    work_.reset();
    out_.reset();
}

run_result tst_cli_exact::run(const QStringList& arguments)
{
    return run_quarvel(arguments, work_->path(), quarvel_environment(config_.path()));
}

run_result tst_cli_exact::export_from(const QString& path, const QStringList& options)
{
    return run(QStringList{"--jump", work(path), "--export", out_->path()} + options);
}

// The sources below: a folder src/folder and the archives made from it, jumped to at their
// folder "folder" and exported as DIR/folder.
void tst_cli_exact::permissions_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("local folder") << "src/folder";
    QTest::newRow("tar by bsdtar") << "folder.tar/folder";
    QTest::newRow("zip with Unix modes") << "folder.zip/folder";
}

// The source's permission bits, without set-user-id, set-group-id and sticky.
void tst_cli_exact::permissions()
{
    QFETCH(QString, path);
    QVERIFY(make("mkdir -p src/folder/private src/folder/shared && cd src/folder "
                 "&& printf a >owner-only && chmod 0600 owner-only "
                 "&& printf b >program && chmod 0755 program "
                 "&& printf c >set-user-id && chmod 4755 set-user-id "
                 "&& printf d >set-group-id && chmod 2750 set-group-id "
                 "&& printf e >private/inside && chmod 0640 private/inside "
                 "&& chmod 0700 private && chmod 1777 shared && cd .. && chmod 0750 folder "
                 "&& bsdtar -cf ../folder.tar folder && zip -qr ../folder.zip folder"));

    const run_result result = export_from(path);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(modes_of(out_->path(), 07777), modes_of(work("src"), 0777));
}

void tst_cli_exact::nanosecond_times_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("local folder") << "src/folder";
    QTest::newRow("pax tar") << "folder.tar/folder";
}

// Files and folders, in winter and summer time and before 1970, to the nanosecond.
void tst_cli_exact::nanosecond_times()
{
    QFETCH(QString, path);
    QVERIFY(make("mkdir -p src/folder/sub && cd src/folder && printf a >a.txt "
                 "&& printf b >sub/b.txt && printf c >before-1970.txt "
                 "&& touch -d '2021-07-01 12:00:00.000000001 UTC' sub/b.txt "
                 "&& touch -d '1969-12-31 23:59:59.5 UTC' before-1970.txt "
                 "&& touch -d '2010-05-17 10:20:30.123456789 UTC' a.txt "
                 "&& touch -d '2001-02-03 04:05:06.999999999 UTC' sub "
                 "&& touch -d '2010-05-17 10:20:30.123456789 UTC' . "
                 "&& cd .. && bsdtar --format pax -cf ../folder.tar folder"));
    const QStringList source = times_of(work("src"));
    QVERIFY2(source.contains("folder: 2010-05-17 10:20:30.123456789"),
             qPrintable(source.join('\n')));

    const run_result result = export_from(path);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(times_of(out_->path()), source);
}

void tst_cli_exact::file_onto_itself_data()
{
    QTest::addColumn<QString>("folder");      // the file's folder, as bash spells its bytes
    QTest::addColumn<QString>("shown");       // that folder as --jump names it
    QTest::addColumn<QString>("destination"); // the export's folder: the same folder
    QTest::addColumn<bool>("overwrite");

    QTest::newRow("kept") << "self" << "self" << "self" << false;
    QTest::newRow("with --overwrite") << "self" << "self" << "self" << true;
    QTest::newRow("with --overwrite, through a link to a folder whose name is not UTF-8")
        << "$'odd\\xfe'" << "odd\\xFE" << "alias" << true;
}

// The export's folder is the file's own: the file is left exactly as it was, and named.
void tst_cli_exact::file_onto_itself()
{
    QFETCH(QString, folder);
    QFETCH(QString, shown);
    QFETCH(QString, destination);
    QFETCH(bool, overwrite);
    QVERIFY(make("mkdir " + folder + " && ln -s " + folder + " alias && cd " + folder
                 + " && printf data >x.txt && chmod 4755 x.txt "
                   "&& touch -d '2010-05-17 10:20:30.123456789 UTC' x.txt"));
    const QString file = work("alias/x.txt");
    const QString before = identity_text(file);

    QStringList arguments{"--jump", work(shown + "/x.txt"), "--export", work(destination)};
    if (overwrite)
        arguments << "--overwrite";
    const run_result result = run(arguments);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    const QString said = result.out + result.err.join('\n');
    QVERIFY2(said.contains("x.txt: is the source itself"), qPrintable(said));
    QCOMPARE(result.exit_code, 1);
    QCOMPARE(identity_text(file), before);
    QCOMPARE(tree_of(work("alias/")), QStringList{"x.txt: " + content_of("data")});
}

void tst_cli_exact::names_that_are_not_utf8_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("local folder") << "src/bad";
    QTest::newRow("tar by bsdtar") << "bad.tar/bad";
}

// Two names that differ only in a byte that is not UTF-8: two files, each under its own bytes,
// also when exported over themselves.
void tst_cli_exact::names_that_are_not_utf8()
{
    QFETCH(QString, path);
    // A ustar header keeps a name's bytes as they are; pax would want them as UTF-8.
    QVERIFY(make("mkdir -p src/bad && cd src/bad && printf one >$'bad\\xfe.txt' "
                 "&& printf two >$'bad\\xff.txt' "
                 "&& cd .. && bsdtar --format ustar -cf ../bad.tar bad"));
    const QStringList source = tree_of(work("src"));
    QCOMPARE(source.size(), 3);

    for (const bool overwrite : {false, true, true}) {
        const run_result result =
            export_from(path, overwrite ? QStringList{"--overwrite"} : QStringList());
        QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
        QCOMPARE(result.exit_code, 0);
        QCOMPARE(tree_of(out_->path()), source);
    }
}

// The archive plug-in shows a member stored twice as one row, the later one, as extraction
// leaves it: one file lands, with the later bytes.
void tst_cli_exact::member_stored_twice()
{
    QVERIFY(make("echo first >a.txt && bsdtar -cf twice.tar a.txt && echo other >a.txt "
                 "&& bsdtar -rf twice.tar a.txt "
                 "&& test \"$(bsdtar -tf twice.tar)\" = $'a.txt\\na.txt' "
                 "&& mkdir ref && bsdtar -xf twice.tar -C ref"));

    const run_result result = export_from("twice.tar", {"--enter"});
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 0);
    QVERIFY2(result.out.startsWith("Exported 1 file ("), qPrintable(result.out));
    QCOMPARE(tree_of(out_->path()), tree_of(work("ref")));
}

void tst_cli_exact::partial_file_names_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("local folder") << "src/part";
    QTest::newRow("zip") << "part.zip/part";
}

// Files named as the export names its own unfinished files are the source's files: written,
// counted, and kept when the export runs again over them.
void tst_cli_exact::partial_file_names()
{
    QFETCH(QString, path);
    QVERIFY(make("mkdir -p src/part && cd src/part && printf first >.quarvel-abcdef.part "
                 "&& printf second >.quarvel-ABC123.part && printf plain >plain.txt "
                 "&& cd .. && zip -qr ../part.zip part"));
    const QStringList source = tree_of(work("src"));

    for (const bool overwrite : {false, true}) {
        const run_result result =
            export_from(path, overwrite ? QStringList{"--overwrite"} : QStringList());
        QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
        QCOMPARE(result.exit_code, 0);
        QVERIFY2(result.out.startsWith("Exported 3 files and 1 folder ("), qPrintable(result.out));
        QCOMPARE(tree_of(out_->path()), source);
    }
}

void tst_cli_exact::links_and_fifos_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("local folder") << "src/links";
    QTest::newRow("tar by bsdtar") << "links.tar/links";
}

// Symbolic links (relative, absolute, dangling, to a folder) come out as links with their
// target's text, never followed; a hard link as the file's bytes; a FIFO is named as left out.
void tst_cli_exact::links_and_fifos()
{
    QFETCH(QString, path);
    QVERIFY(make("mkdir -p src/links/sub && cd src/links && printf target >target.txt "
                 "&& printf inside >sub/inside.txt && ln -s target.txt relative "
                 "&& ln -s \"$PWD/target.txt\" absolute && ln -s missing/nowhere dangling "
                 "&& ln -s sub folder && ln target.txt hard.txt && mkfifo pipe "
                 "&& cd .. && bsdtar -cf ../links.tar links"));
    QStringList expected = tree_of(work("src"));
    QCOMPARE(expected.removeAll("links/pipe: neither file, folder nor link"), 1);

    const run_result result = export_from(path);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 1);
    QCOMPARE(left_out_lines(result),
             QStringList{"quarvel: left out: links/pipe: a device, FIFO or socket, which has no "
                         "data to export"});
    QCOMPARE(tree_of(out_->path()), expected);
}

void tst_cli_exact::name_length_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    QTest::newRow("255 bytes") << QString(255, 'L') << true;
    QTest::newRow("256 bytes") << QString(256, 'L') << false;
    QTest::newRow("256 bytes in 128 letters") << QString(128, u'\u00e9') << false;
}

// A member whose name is longer than the target's file system takes is named; the others land.
void tst_cli_exact::name_length()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);
    QVERIFY(make("export LC_ALL=C.UTF-8 && printf long >short && printf other >other.txt "
                 "&& bsdtar -cf names.tar -s '/^short$/" + name + "/' short other.txt "
                 "&& test \"$(bsdtar -tf names.tar | head -1)\" = '" + name + "'"));

    const run_result result = export_from("names.tar", {"--enter"});
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QStringList expected{"other.txt: " + content_of("other")};
    if (fits) {
        QCOMPARE(result.exit_code, 0);
        QCOMPARE(left_out_lines(result), QStringList());
        expected << name + ": " + content_of("long");
    } else {
        QCOMPARE(result.exit_code, 1);
        const QStringList left_out = left_out_lines(result);
        QCOMPARE(left_out.size(), 1);
        QVERIFY2(left_out.first().startsWith("quarvel: left out: " + name
                                             + ": the name is too long for the target folder's "
                                               "file system"),
                 qPrintable(left_out.first()));
    }
    expected.sort();
    QCOMPARE(tree_of(out_->path()), expected);
}

// A member stored with its absolute path lands inside DIR, and the summary says so.
void tst_cli_exact::absolute_member_name()
{
    QVERIFY(make("printf abs >abs.txt && bsdtar -cPf abs.tar \"$PWD/abs.txt\""));

    const run_result result = export_from("abs.tar", {"--enter"});
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(tree_of(out_->path()).filter(": "),
             QStringList{work("abs.txt").mid(1) + ": " + content_of("abs")});
    QVERIFY2(result.out.contains("Names that began with \"/\" were written inside the folder "
                                 "without it"),
             qPrintable(result.out));
}

// Right after quarvel has ended, the file system is shut down as by a power cut (xfs_io's
// shutdown without -f keeps only what its journal has): every file that was exported is there
// with all its bytes, since the export syncs the data and the folders it wrote before it ends.
void tst_cli_exact::survives_a_power_cut()
{
    if (geteuid() != 0)
        QSKIP("needs root, for a loop device and a mount");
    for (const char* tool : {"losetup", "mount", "umount", "mkfs.ext4", "xfs_io"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QString("%1 is not installed").arg(tool)));
    }
    QVERIFY(make("mkdir many mnt && for i in $(seq 1 100); do "
                 "head -c $((2048 + i * 41)) /dev/urandom >many/file$i.bin; done "
                 "&& truncate -s 64M disk.img && mkfs.ext4 -q disk.img"));
    loop_mount disk;
    if (!run_tool("losetup", {"-f", "--show", work("disk.img")}, &disk.device)) {
        disk.device.clear();
        QSKIP("no loop device can be attached here");
    }
    if (!run_tool("mount", {disk.device, work("mnt")}))
        QSKIP("the image cannot be mounted here");
    disk.mountpoint = work("mnt");

    const run_result result = run({"--jump", work("many"), "--export", work("mnt")});
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 0);
    QVERIFY(run_tool("xfs_io", {"-x", "-c", "shutdown", work("mnt")}));
    QVERIFY(run_tool("umount", {work("mnt")}));
    disk.mountpoint.clear();
    QVERIFY(run_tool("mount", {disk.device, work("mnt")}));
    disk.mountpoint = work("mnt");
    QCOMPARE(tree_of(work("mnt/many")), tree_of(work("many")));
}

QTEST_GUILESS_MAIN(tst_cli_exact)
#include "tst_cli_exact.moc"
