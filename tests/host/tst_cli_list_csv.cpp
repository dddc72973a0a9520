// quarvel --jump PATH --list-csv FILE [--hashes] writes the manifest's CSV of the rows below PATH
// without exporting them: the rows equal those of the manifest of an export of the same place
// (without --hashes, except for the digests), a local folder's rows are what find(1) says of
// it, and the header of both files names an EWF image on the way with what it stores of its
// acquisition. The real executable and plug-ins; sources made here by the standard tools.
#include "app_folder.h"
#include "cli_run.h"
#include "csv_records.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QTimeZone>
#include <QtTest>

#include <optional>

namespace {

using csv_row = QHash<QString, QByteArray>;

// A manifest's or a listing's CSV file: its comment lines, and its rows by exported path, each
// as its columns by name.
struct csv_file {
    // The leading lines that start with "# ", kept as raw bytes with their line ends.
    QByteArray comments;
    // Sorted by path, so two files holding the same rows compare equal whatever order the rows
    // were written in.
    QMap<QByteArray, csv_row> rows;
};

// Gives nullopt when the file cannot be opened, its CSV cannot be read or not even a row of column
// names follows the comments. A file with column names alone gives a value without rows.
std::optional<csv_file> read_csv_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    csv_file found;
    qsizetype start = 0;
    while (text.mid(start, 2) == "# ")
        start = text.indexOf('\n', start) + 1;
    // start is now the offset of the first line without "# ", where the column names are, so the
    // CSV reader is never handed a comment line.
    found.comments = text.left(start);
    QList<csv_record> records;
    if (!read_csv_records(text, start, &records) || records.isEmpty())
        return std::nullopt;
    for (qsizetype i = 1; i < records.size(); ++i) {
        csv_row row;
        // The loop goes by the column names in record 0, so a row has an entry for each named
        // column, and fields beyond them are dropped.
        for (qsizetype c = 0; c < records[0].size(); ++c)
            row.insert(QString::fromLatin1(records[0][c]), records[i].value(c));
        // A path that came twice would keep just its later row.
        found.rows.insert(row.value("exported_path"), row);
    }
    return found;
}

const char* const digest_columns[] = {"md5", "sha1", "sha256"};

// "2021-07-01T12:00:00.123456789Z" as seconds and nanoseconds, "1625140800.123456789".
QByteArray epoch_text(const QByteArray& utc)
{
    // The first 19 characters end with the seconds. The fraction is carried over as text below,
    // since QDateTime holds no more than milliseconds.
    QDateTime at =
        QDateTime::fromString(QString::fromLatin1(utc.left(19)), "yyyy-MM-ddTHH:mm:ss");
    // fromString takes the text as local time. Setting the zone keeps the clock reading and makes
    // it UTC; without it the seconds would be off by the machine's offset.
    at.setTimeZone(QTimeZone::utc());
    // The dot is at index 19, so the nine digits of nanoseconds start at 20.
    return QByteArray::number(at.toSecsSinceEpoch()) + '.' + utc.mid(20, 9);
}

} // namespace

// Each test makes its sources in work_ and then reads back what quarvel wrote: exported_manifest()
// and listing() run it and return the parsed CSV, or nullopt after a failed run, with standard
// error in the test log.
class tst_cli_list_csv : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void a_listing_is_the_manifest_of_an_export_data();
    void a_listing_is_the_manifest_of_an_export();
    void a_folder_listed_as_find_sees_it();
    void the_header_names_what_an_image_stores();
    void mistakes_are_refused_data();
    void mistakes_are_refused();

private:
    bool make(const QString& commands) { return make_files(work_->path(), commands); }
    QString work(const QString& path) const { return work_->filePath(path); }
    run_result run(const QStringList& arguments)
    {
        return run_quarvel(arguments, work_->path(), quarvel_environment(config_.path()));
    }
    // The manifest of the export of what lies below path, and the listing of it.
    std::optional<csv_file> exported_manifest(const QString& path);
    std::optional<csv_file> listing(const QString& path, bool hashes);

    QTemporaryDir config_;
    // Optional so that init() can replace it: emplace() destroys the former folder, which also
    // deletes it from the disk.
    std::optional<QTemporaryDir> work_;
};

void tst_cli_list_csv::initTestCase()
{
    lay_out_app_folder({QUARVEL_EXECUTABLE, QV_WIDGET_LIBRARY, QV_BASELIB_LIBRARY},
                       {LOCALFS_PLUGIN, ARCHIVE_PLUGIN, DISK_PLUGIN});
    QVERIFY(config_.isValid());
}

void tst_cli_list_csv::init()
{
    // A new folder for each data row, so that no manifest or listing of an earlier row can be
    // taken for this one's.
    work_.emplace();
    QVERIFY(work_->isValid());
}

std::optional<csv_file> tst_cli_list_csv::exported_manifest(const QString& path)
{
    if (!QDir().mkpath(work("out")))
        return std::nullopt;
    // With --enter the exported paths start below path, as those of a listing do, so both can be
    // matched by exported_path.
    const run_result result =
        run({"--jump", work(path), "--enter", "--export", work("out"), "--manifest"});
    // The manifest's name is not fixed, so it is found by pattern. Exactly one may match, which is
    // why out must hold no earlier manifest.
    const QStringList csvs = QDir(work("out")).entryList({"quarvel-manifest-*.csv"});
    if (!result.finished || result.exit_code != 0 || csvs.size() != 1) {
        qWarning("export: %s", qPrintable(result.err.join('\n')));
        return std::nullopt;
    }
    return read_csv_file(work("out/" + csvs[0]));
}

std::optional<csv_file> tst_cli_list_csv::listing(const QString& path, bool hashes)
{
    QStringList arguments{"--jump", work(path), "--list-csv", work("listing.csv")};
    if (hashes)
        arguments << "--hashes";
    const run_result result = run(arguments);
    if (!result.finished || result.exit_code != 0) {
        qWarning("listing: %s", qPrintable(result.err.join('\n')));
        return std::nullopt;
    }
    return read_csv_file(work("listing.csv"));
}

void tst_cli_list_csv::a_listing_is_the_manifest_of_an_export_data()
{
    QTest::addColumn<QString>("making");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("hashes");
    QTest::addColumn<QByteArray>("big"); // the big file's path below path
    // The comma, blank and quotes in one name make the CSV quote its fields.
    const QString tree = "mkdir -p src/tree/sub && printf hello >src/tree/a.txt "
                         "&& : >src/tree/empty && printf 'x' >'src/tree/sub/b, \"q\".txt' "
                         "&& head -c 3000000 /dev/urandom >src/tree/sub/big.bin";
    // zip runs inside src, so its entries begin with "tree/". Listed from tree.zip/tree, the big
    // file is sub/big.bin.
    const QString zip = tree + " && (cd src && zip -qr ../tree.zip tree)";
    // mke2fs copies what is in src to the image's root, so from fs.img the big file is
    // tree/sub/big.bin.
    const QString image = tree + " && mke2fs -q -t ext4 -d src fs.img 16M";
    QTest::newRow("zip") << zip << "tree.zip/tree" << false << QByteArray("sub/big.bin");
    QTest::newRow("zip, hashes") << zip << "tree.zip/tree" << true << QByteArray("sub/big.bin");
    QTest::newRow("ext4 image") << image << "fs.img" << false << QByteArray("tree/sub/big.bin");
    QTest::newRow("ext4 image, hashes")
        << image << "fs.img" << true << QByteArray("tree/sub/big.bin");
}

void tst_cli_list_csv::a_listing_is_the_manifest_of_an_export()
{
    QFETCH(QString, making);
    QFETCH(QString, path);
    QFETCH(bool, hashes);
    QFETCH(QByteArray, big);
    QVERIFY(make(making));
    const std::optional<csv_file> exported = exported_manifest(path);
    const std::optional<csv_file> listed = listing(path, hashes);
    QVERIFY(exported && listed);
    // A missing row or column also reads as empty here, so this proves that the export did hash
    // the big file. Without --hashes the digests are cleared below and nothing else would show it.
    QVERIFY(!exported->rows.value(big).value("sha256").isEmpty());
    QCOMPARE(listed->rows.keys(), exported->rows.keys());
    for (const QByteArray& name : exported->rows.keys()) {
        csv_row expected = exported->rows.value(name);
        // Clearing the expected digests means that a listing without --hashes must leave these
        // columns empty, not merely that they go unchecked.
        if (!hashes) {
            for (const char* column : digest_columns)
                expected[column].clear();
        }
        QCOMPARE(listed->rows.value(name), expected);
    }
    // The same header block, without a destination.
    for (const QByteArray& line : exported->comments.split('\n')) {
        // Splitting took the line feed off; adding it again makes the whole line match, not just
        // the start of a longer one.
        if (line.startsWith("# source: ") || line.startsWith("# program: "))
            QVERIFY2(listed->comments.contains(line + '\n'), listed->comments.constData());
    }
    QVERIFY(!listed->comments.contains("# destination:"));
}

void tst_cli_list_csv::a_folder_listed_as_find_sees_it()
{
    // touch sets a time with nanoseconds, so a listing that rounds them fails. find runs last and
    // writes outside src, so its own output is not among the rows.
    QVERIFY(make("mkdir -p src/d/e && printf abc >src/d/f.txt && printf z >'src/a,b \"c\"' "
                 "&& ln -s d/f.txt src/link && touch -d '2001-02-03 04:05:06.123456789Z' "
                 "src/d/f.txt && find src -mindepth 1 -printf '%P\\t%y\\t%s\\t%m\\t%U\\t%G\\t%i"
                 "\\t%T@\\t%l\\n' >found.txt"));
    const std::optional<csv_file> listed = listing("src", false);
    QVERIFY(listed);
    QFile found(work("found.txt"));
    QVERIFY(found.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = found.readAll().split('\n');
    const QHash<QByteArray, QByteArray> types{{"f", "file"}, {"d", "folder"}, {"l", "link"}};
    QStringList names;
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // Entries other than links have an empty %l, but the tab before it still makes a ninth
        // field.
        QCOMPARE(fields.size(), 9);
        const csv_row row = listed->rows.value(fields[0]);
        QVERIFY2(!row.isEmpty(), fields[0].constData());
        names << QString::fromUtf8(fields[0]);
        QCOMPARE(row.value("type"), types.value(fields[1]));
        // For a folder find gives the size of the directory itself, which is not compared.
        if (fields[1] != "d")
            QCOMPARE(row.value("size"), fields[2]);
        // The column is read as octal and masked to the permission bits, as %m prints them:
        // 0100644 would become 644.
        QCOMPARE(QByteArray::number(row.value("mode").toUInt(nullptr, 8) & 07777, 8), fields[3]);
        QCOMPARE(row.value("uid"), fields[4]);
        QCOMPARE(row.value("gid"), fields[5]);
        QCOMPARE(row.value("identifier"), fields[6]);
        // find prints more than nine decimals; the dot and nine digits are kept, as in
        // 981173106.123456789.
        QCOMPARE(epoch_text(row.value("modified")), fields[7].left(fields[7].indexOf('.') + 10));
        QCOMPARE(row.value("link_target"), fields[8]);
        QCOMPARE(row.value("source_path"), work("src/").toUtf8() + fields[0]);
        for (const char* column : digest_columns)
            QVERIFY(row.value(column).isEmpty());
    }
    // Each line of find has matched a row by now, so equal counts mean the listing has no row that
    // find does not know.
    QCOMPARE(listed->rows.size(), names.size());
}

// An ext4 image acquired by ewfacquire with a case number and an examiner: the export's
// manifest and the listing both name the image and what it stores, its MD5 that of the media.
void tst_cli_list_csv::the_header_names_what_an_image_stores()
{
    QVERIFY(make("mkdir -p src/d && printf hello >src/d/a.txt "
                 "&& mke2fs -q -t ext4 -d src fs.img 4M && ewfacquire -u -q -t disk -c none "
                 "-C CASE-27 -e 'Ann Examiner' -D 'a test disk' fs.img >/dev/null"));
    QFile media(work("fs.img"));
    QVERIFY(media.open(QIODevice::ReadOnly));
    // The expected digest is taken from the raw image, not from disk.E01, whose bytes also hold
    // the acquisition's own data.
    const QByteArray md5 = QCryptographicHash::hash(media.readAll(), QCryptographicHash::Md5).toHex();
    const QList<QByteArray> wanted{"# image: path = " + work("disk.E01").toUtf8(),
                                   "# image: md5 = " + md5, "# image: case_number = CASE-27",
                                   "# image: examiner_name = Ann Examiner",
                                   "# image: description = a test disk"};
    for (const std::optional<csv_file>& file : {exported_manifest("disk.E01"),
                                                listing("disk.E01", false)}) {
        QVERIFY(file);
        QVERIFY(file->rows.contains("d/a.txt"));
        // The line end is part of the match, so a value with anything after it fails.
        for (const QByteArray& line : wanted)
            QVERIFY2(file->comments.contains(line + "\r\n"), file->comments.constData());
        QVERIFY(file->comments.indexOf("# image: path = ")
                < file->comments.indexOf("# image: md5 = "));
    }
}

void tst_cli_list_csv::mistakes_are_refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no --jump") << QStringList{"--list-csv", "x.csv"};
    QTest::newRow("with --export") << QStringList{"--jump", "/", "--list-csv", "x.csv",
                                                  "--export", "/tmp"};
    QTest::newRow("--hashes alone") << QStringList{"--jump", "/", "--hashes"};
}

void tst_cli_list_csv::mistakes_are_refused()
{
    QFETCH(QStringList, arguments);
    const run_result result = run(arguments);
    QVERIFY(result.finished);
    QCOMPARE(result.exit_code, 2);
    // The refusal must come before the output file is created.
    QVERIFY(!QFile::exists(work("x.csv")));
}

QTEST_GUILESS_MAIN(tst_cli_list_csv)
#include "tst_cli_list_csv.moc"
