// quarvel --jump PATH --export DIR --manifest writes beside the export a checksum list that
// sha256sum -c verifies and a CSV file whose digests, names and times are those of the files as
// the standard tools see them; quarvel --verify MANIFEST.csv reads the files again. The real
// executable over the real local files, archive and disk image plug-ins; sources made here by
// the standard tools.
#include "app_folder.h"
#include "cli_run.h"
#include "csv_records.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QtTest>

#include <optional>

namespace {

// The manifest's rows, each as its columns by name.
using manifest_row = QHash<QString, QByteArray>;

struct manifest {
    QString csv, sha256; // paths
    QList<manifest_row> rows;
    QByteArray comments;

    const manifest_row* row(const QByteArray& exported) const
    {
        for (const manifest_row& each : rows) {
            if (each.value("exported_path") == exported)
                return &each;
        }
        return nullptr;
    }
};

// The one manifest in folder; nothing, with a warning, when there is none or it cannot be read.
std::optional<manifest> manifest_in(const QString& folder)
{
    const QStringList csvs = QDir(folder).entryList({"quarvel-manifest-*.csv"}, QDir::Files);
    const QStringList sums = QDir(folder).entryList({"quarvel-manifest-*.sha256"}, QDir::Files);
    if (csvs.size() != 1 || sums.size() != 1) {
        qWarning("manifests in %s: %s", qPrintable(folder), qPrintable((csvs + sums).join(' ')));
        return std::nullopt;
    }
    manifest found{folder + '/' + csvs[0], folder + '/' + sums[0], {}, {}};
    QFile file(found.csv);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    qsizetype start = 0;
    while (text.mid(start, 2) == "# ")
        start = text.indexOf('\n', start) + 1;
    found.comments = text.left(start);
    QList<csv_record> records;
    if (!read_csv_records(text, start, &records) || records.isEmpty())
        return std::nullopt;
    for (qsizetype i = 1; i < records.size(); ++i) {
        manifest_row row;
        for (qsizetype c = 0; c < records[0].size(); ++c)
            row.insert(QString::fromLatin1(records[0][c]), records[i].value(c));
        found.rows << row;
    }
    return found;
}

QByteArray hex_digest(const QByteArray& bytes, QCryptographicHash::Algorithm algorithm)
{
    return QCryptographicHash::hash(bytes, algorithm).toHex();
}

std::optional<QByteArray> read_all(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// A tool's run in folder: its exit status, and what it wrote to standard output; -1 when it
// does not end in time.
int run_in(const QString& folder, const QString& program, const QStringList& arguments,
           QByteArray* out = nullptr)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(program, arguments);
    if (!tool.waitForFinished(run_ms) || tool.exitStatus() != QProcess::NormalExit) {
        tool.kill();
        tool.waitForFinished();
        return -1;
    }
    if (out)
        *out = tool.readAllStandardOutput();
    return tool.exitCode();
}

// "2021-07-01T12:00:00.123456789Z" as seconds and nanoseconds, "1625140800.123456789".
QByteArray epoch_text(const QByteArray& utc)
{
    if (utc.isEmpty())
        return QByteArray();
    const QDateTime seconds =
        QDateTime::fromString(QString::fromLatin1(utc.left(19)), "yyyy-MM-ddTHH:mm:ss");
    QDateTime at = seconds;
    at.setTimeZone(QTimeZone::utc());
    return QByteArray::number(at.toSecsSinceEpoch()) + '.' + utc.mid(20, 9);
}

const char* const time_columns[] = {"accessed", "modified", "changed", "created"};

// The bytes that the extents column ("space:offset+length ...") names in image, cut to size.
std::optional<QByteArray> bytes_at_extents(const QString& image, const QByteArray& extents,
                                           qsizetype size)
{
    QFile file(image);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes;
    for (const QByteArray& extent : extents.split(' ')) {
        const QByteArrayList parts = extent.mid(extent.indexOf(':') + 1).split('+');
        if (parts.size() != 2 || !file.seek(parts[0].toLongLong()))
            return std::nullopt;
        bytes += file.read(parts[1].toLongLong());
    }
    return bytes.left(size);
}

} // namespace

class tst_cli_manifest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void digests_match_the_tools_data();
    void digests_match_the_tools();
    void names_with_separators_of_lists();
    void times_to_the_nanosecond_data();
    void times_to_the_nanosecond();
    void verify_data();
    void verify();

private:
    bool make(const QString& commands) { return make_files(work_->path(), commands); }
    QString work(const QString& path) const { return work_->filePath(path); }
    QString out() const { return out_->path(); }
    run_result run(const QStringList& arguments)
    {
        return run_quarvel(arguments, work_->path(), quarvel_environment(config_.path()));
    }
    // --jump to path below the sources, --export with --manifest into the export's folder.
    run_result export_with_manifest(const QString& path);

    QTemporaryDir config_;
    std::optional<QTemporaryDir> work_;
    std::optional<QTemporaryDir> out_;
};

void tst_cli_manifest::initTestCase()
{
    lay_out_app_folder({QUARVEL_EXECUTABLE, QV_WIDGET_LIBRARY, QV_BASELIB_LIBRARY},
                       {LOCALFS_PLUGIN, ARCHIVE_PLUGIN, DISK_PLUGIN});
    QVERIFY(config_.isValid());
}

void tst_cli_manifest::init()
{
    work_.emplace();
    out_.emplace();
    QVERIFY(work_->isValid());
    QVERIFY(out_->isValid());
}

run_result tst_cli_manifest::export_with_manifest(const QString& path)
{
    return run({"--jump", work(path), "--export", out(), "--manifest"});
}

// A tree with a file large enough to be hashed beside the writer and small ones hashed in
// line, made as a folder, a zip, an ext4 image and that image inside a zip; what the tools
// extract of each lies below ref.
void tst_cli_manifest::digests_match_the_tools_data()
{
    QTest::addColumn<QString>("making");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extracting");
    QTest::addColumn<QString>("image"); // whose bytes the extents name; empty for none
    const QString tree = "mkdir -p src/tree/sub && printf hello >src/tree/a.txt "
                         "&& : >src/tree/empty "
                         "&& head -c 9000000 /dev/urandom >src/tree/sub/big.bin "
                         "&& seq 1 20000 >src/tree/sub/numbers.txt";
    const QString image = " && mke2fs -q -t ext4 -d src fs.img 16M";
    QTest::newRow("local folder") << tree << "src/tree" << "cp -a src ref" << "";
    QTest::newRow("zip") << tree + " && (cd src && zip -qr ../tree.zip tree)" << "tree.zip/tree"
                         << "mkdir ref && bsdtar -xf tree.zip -C ref" << "";
    QTest::newRow("ext4 image") << tree + image << "fs.img/tree" << "tsk_recover -e fs.img ref"
                                << "fs.img";
    // The extents name offsets of the EWF set's media: the raw image it was made from.
    QTest::newRow("EWF set") << tree + image + " && ewfacquire -u -q -t case -c fast fs.img >/dev/null"
                             << "case.E01/tree" << "tsk_recover -e fs.img ref" << "fs.img";
    QTest::newRow("file in an image in a zip")
        << tree + image + " && zip -q outer.zip fs.img && rm fs.img"
        << "outer.zip/fs.img/tree/sub/big.bin"
        << "bsdtar -xf outer.zip fs.img && tsk_recover -e fs.img all && mkdir ref "
           "&& mv all/tree/sub/big.bin ref/"
        << "fs.img";
}

void tst_cli_manifest::digests_match_the_tools()
{
    QFETCH(QString, making);
    QFETCH(QString, path);
    QFETCH(QString, extracting);
    QFETCH(QString, image);
    QVERIFY(make(making));
    const run_result result = export_with_manifest(path);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 0);
    QVERIFY(make(extracting));

    const std::optional<manifest> found = manifest_in(out());
    QVERIFY(found);
    QByteArray md5_list;
    int files = 0;
    for (const manifest_row& row : found->rows) {
        const QByteArray exported = row.value("exported_path");
        if (row.value("type") != "file")
            continue;
        ++files;
        std::optional<QByteArray> read = read_all(work("ref/" + QString::fromUtf8(exported)));
        // tsk_recover writes no empty files.
        if (!read && row.value("size") == "0" && extracting.startsWith("tsk_recover"))
            read = QByteArray();
        QVERIFY2(read, exported.constData());
        const QByteArray extracted = *read;
        QCOMPARE(row.value("md5"), hex_digest(extracted, QCryptographicHash::Md5));
        QCOMPARE(row.value("sha1"), hex_digest(extracted, QCryptographicHash::Sha1));
        QCOMPARE(row.value("sha256"), hex_digest(extracted, QCryptographicHash::Sha256));
        QCOMPARE(row.value("size"), QByteArray::number(extracted.size()));
        if (!image.isEmpty() && !extracted.isEmpty())
            QCOMPARE(bytes_at_extents(work(image), row.value("extents"), extracted.size()),
                     std::optional<QByteArray>(extracted));
        md5_list += row.value("md5") + "  " + exported + '\n';
        // The source path leads back to the entry, through every container on the way.
        const run_result jump = run({"--jump", QString::fromUtf8(row.value("source_path")),
                                     "--print-tree"});
        QVERIFY2(jump.out.startsWith("jump\tfound\n"), row.value("source_path").constData());
    }
    QCOMPARE(files, path.endsWith("big.bin") ? 1 : 4);
    QCOMPARE(run_in(out(), "sha256sum", {"--strict", "-c", found->sha256}), 0);
    QFile md5_file(work("list.md5"));
    QVERIFY(md5_file.open(QIODevice::WriteOnly));
    md5_file.write(md5_list);
    md5_file.close();
    QCOMPARE(run_in(out(), "md5sum", {"--strict", "-c", md5_file.fileName()}), 0);
    QVERIFY2(found->comments.contains("# source: " + work(path).toUtf8() + "\r\n"),
             found->comments.constData());
}

// A comma, a quote and a line break in an exported name survive the CSV file and the checksum
// list; a backslash, which the export refuses in a name, survives the CSV's row that says so.
void tst_cli_manifest::names_with_separators_of_lists()
{
    QVERIFY(make("mkdir -p src/odd && printf one >\"src/odd/a,b\\\"c\"$'\\n'\"d.txt\" "
                 "&& printf two >'src/odd/e\\f.txt' && printf three >'src/odd/ g '"));
    const run_result result = export_with_manifest("src/odd");
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    const std::optional<manifest> found = manifest_in(out());
    QVERIFY(found);
    const QByteArray listed = "odd/a,b\"c\nd.txt";
    QVERIFY(QFile::exists(out() + '/' + QString::fromUtf8(listed)));
    const manifest_row* odd = found->row(listed);
    QVERIFY(odd);
    QCOMPARE(odd->value("sha256"), hex_digest("one", QCryptographicHash::Sha256));
    QCOMPARE(odd->value("source_path"), work("src/").toUtf8() + listed);
    const manifest_row* spaced = found->row("odd/ g ");
    QVERIFY(spaced);
    QCOMPARE(spaced->value("sha256"), hex_digest("three", QCryptographicHash::Sha256));
    const manifest_row* refused = found->row("odd/e\\f.txt");
    QVERIFY(refused);
    QVERIFY(refused->value("sha256").isEmpty());
    QVERIFY(!refused->value("left_out").isEmpty());
    QByteArray checked;
    QCOMPARE(run_in(out(), "sha256sum", {"--strict", "-c", found->sha256}, &checked), 0);
    QCOMPARE(checked.count(": OK\n"), 2);
}

// Each of the four times, set to the nanosecond, against stat for a local folder and debugfs
// for an ext4 image.
void tst_cli_manifest::times_to_the_nanosecond_data()
{
    QTest::addColumn<QString>("making");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reading");
    QTest::newRow("local folder")
        << "mkdir -p src/t && printf a >src/t/a.txt "
           "&& touch -a -d '2019-02-03 04:05:06.000000007 UTC' src/t/a.txt "
           "&& touch -m -d '2021-07-01 12:00:00.123456789 UTC' src/t/a.txt"
        << "src/t/a.txt" << "stat -c '%.9X %.9Y %.9Z %.9W' src/t/a.txt";
    // The extra field holds the nanoseconds above two bits of epoch.
    QString debugfs;
    const char* const fields[] = {"atime", "mtime", "ctime", "crtime"};
    const char* const extras[] = {"0x1d6f3454", "0x0000001c", "0x00000004", "0xee6b27fc"};
    for (int i = 0; i < 4; ++i)
        debugfs += QString(" && debugfs -w -R 'set_inode_field t/a.txt %1_extra %2' fs.img")
                       .arg(fields[i], extras[i]);
    QTest::newRow("ext4 image")
        << "mkdir -p src/t && printf a >src/t/a.txt && mke2fs -q -t ext4 -I 256 -d src fs.img 8M"
               + debugfs + " 2>/dev/null"
        << "fs.img/t/a.txt"
        << "for f in atime mtime ctime crtime; do debugfs -R 'stat t/a.txt' fs.img 2>/dev/null "
           "| sed -n \"s/^ *$f: 0x\\([0-9a-f]*\\):\\([0-9a-f]*\\).*/\\1 \\2/p\" "
           "| { read s e; printf '%d.%09d ' 0x$s $((0x$e >> 2)); }; done";
}

void tst_cli_manifest::times_to_the_nanosecond()
{
    QFETCH(QString, making);
    QFETCH(QString, path);
    QFETCH(QString, reading);
    QVERIFY(make(making));
    QByteArray wanted;
    QCOMPARE(run_in(work_->path(), "bash", {"-c", reading}, &wanted), 0);
    const run_result result = export_with_manifest(path);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 0);
    const std::optional<manifest> found = manifest_in(out());
    QVERIFY(found);
    QCOMPARE(found->rows.size(), 1);
    QByteArrayList times;
    for (const char* column : time_columns)
        times << epoch_text(found->rows[0].value(column));
    QCOMPARE(times.join(' '), wanted.trimmed());
}

// What --verify says of an export that is as it was, of one whose file lost a byte's value, of
// a file that went, and of a manifest that names a file outside its folder.
void tst_cli_manifest::verify_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("summary"); // the last line on standard output
    const QString changed = "printf %% | dd of=t/sub/big.bin bs=1 seek=4000000 conv=notrunc "
                            "status=none";
    QTest::newRow("unchanged") << ":" << 0 << ""
                               << "Files checked: 2; all match the manifest.";
    QTest::newRow("one byte changed") << changed << 1 << "quarvel: t/sub/big.bin: changed"
                                      << "Files checked: 2; 1 does not match the manifest.";
    QTest::newRow("file gone") << "rm t/a.txt" << 1 << "quarvel: t/a.txt: missing"
                               << "Files checked: 2; 1 does not match the manifest.";
    QTest::newRow("both files") << "rm t/a.txt && " + changed << 1 << "quarvel: t/a.txt: missing"
                                << "Files checked: 2; 2 do not match the manifest.";
    QTest::newRow("path out of the folder")
        << "printf secret >../secret && sed -i 's|^t/a.txt,|../secret,|' quarvel-manifest-*.csv"
        << 1 << "quarvel: ../secret: refused"
        << "Files checked: 2; 1 does not match the manifest.";
}

void tst_cli_manifest::verify()
{
    QFETCH(QString, change);
    QFETCH(int, status);
    QFETCH(QString, named);
    QFETCH(QString, summary);
    QVERIFY(make("mkdir -p src/t/sub && printf a >src/t/a.txt "
                 "&& yes abcdefgh | head -c 5000000 >src/t/sub/big.bin"));
    const run_result exported = export_with_manifest("src/t");
    QCOMPARE(exported.exit_code, 0);
    const std::optional<manifest> found = manifest_in(out());
    QVERIFY(found);
    QVERIFY(make_files(out(), change));
    const run_result result = run({"--verify", found->csv});
    QVERIFY(result.finished);
    QCOMPARE(result.exit_code, status);
    if (named.isEmpty())
        QVERIFY2(result.err.filter("quarvel: ").isEmpty(), qPrintable(result.err.join('\n')));
    else
        QVERIFY2(!result.err.filter(named).isEmpty(), qPrintable(result.err.join('\n')));
    QCOMPARE(result.out.trimmed().split('\n').last(), summary);
}

QTEST_GUILESS_MAIN(tst_cli_manifest)
#include "tst_cli_manifest.moc"
