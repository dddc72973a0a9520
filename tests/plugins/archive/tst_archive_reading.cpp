// The archive plug-in's open, tree and reads, called as the engine calls them over archives in
// memory that the standard tools make at test time: what is declined and how cheaply, names from
// legacy code pages, paths listed twice, folders made from paths, links, reads out of order, one
// pass over a compressed tar, and the inputs that the fuzz target found troublesome.
#include "archive_tools.h"
#include "archive_walk.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

std::string contents_of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The items of a walk as "path size data" lines, folders as "path/".
QStringList lines_of(const walk_result& walk)
{
    QStringList lines;
    for (const auto& [path, item] : walk.items) {
        if (!path.empty() && path.back() == '/')
            lines << QString::fromStdString(path);
        else
            lines << QString::fromStdString(path + " " + std::to_string(item.first) + " " + item.second)
                         .replace(QChar(0), QChar('@'));
    }
    return lines;
}

} // namespace

class tst_archive_reading : public QObject {
    Q_OBJECT

private slots:
    void init();
    void declines_what_is_no_archive_after_its_first_bytes_data();
    void declines_what_is_no_archive_after_its_first_bytes();
    void tree_data();
    void tree();
    void reads_an_entry_out_of_order_from_a_spool();
    void an_export_in_order_decompresses_once();
    void damaged_data_fails_the_read_of_its_file_data();
    void damaged_data_fails_the_read_of_its_file();
    void a_copy_leaves_its_file_system_room();
    void fuzz_findings_data();
    void fuzz_findings();

private:
    QString made(const QString& command, const QString& name);

    std::unique_ptr<QTemporaryDir> work_;
};

void tst_archive_reading::init()
{
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
}

QString tst_archive_reading::made(const QString& command, const QString& name)
{
    const QString failure = run_in(work_->path(), command);
    return failure.isEmpty() ? work_->filePath(name) : failure;
}

void tst_archive_reading::declines_what_is_no_archive_after_its_first_bytes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("text") << QByteArray("just some text\n").repeated(100000);
    QTest::newRow("one byte") << QByteArray("P");
    QTest::newRow("zip signature, then nothing") << QByteArray("PK\x03\x04", 4);
    QTest::newRow("gzip signature, then garbage") << QByteArray("\x1f\x8b").append(QByteArray(5000, 'x'));
    QTest::newRow("zeros") << QByteArray(1 << 20, '\0');
}

// Nothing but the first bytes is read from what is not an archive; a damaged head is declined
// with a trace.
void tst_archive_reading::declines_what_is_no_archive_after_its_first_bytes()
{
    QFETCH(QByteArray, data);
    const walk_result walk = walk_archive(data.toStdString());
    QVERIFY(!walk.opened);
    QVERIFY(walk.bytes_read <= 64 * 1024);
}

void tst_archive_reading::tree_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QStringList>("expected");
    const QString files = "mkdir -p t/a/b && printf one >t/a/b/c.txt && printf two >t/d.txt && ";

    QTest::newRow("zip without folder entries")
        << files + "cd t && zip -qrD ../x.zip a d.txt" << "x.zip"
        << QStringList{"a/", "a/b/", "a/b/c.txt 3 one", "d.txt 3 two"};
    QTest::newRow("path listed twice: the last wins")
        << files + "cd t && bsdtar -cf ../x.tar d.txt && printf second >d.txt && bsdtar -rf ../x.tar d.txt"
        << "x.tar" << QStringList{"d.txt 6 second"};
    // Both are shown, the file under a marked name (before its extension).
    QTest::newRow("file, then a folder at its path")
        << "mkdir -p t && printf f >t/p && bsdtar -cf x.tar -C t p && rm t/p && mkdir t/p && printf g >t/p/q"
           " && bsdtar -rf x.tar -C t p/q" << "x.tar" << QStringList{"p (file) 1 f", "p/", "p/q 1 g"};
    const QString file_and_folder = "mkdir -p t/d && printf f >t/same.txt && printf c >t/d/child.txt && cd t && ";
    QTest::newRow("folder, then a file at its path, in a zip")
        << file_and_folder + "bsdtar --format zip -cf ../x.zip -s ',^d,same.txt,' d/child.txt same.txt"
        << "x.zip" << QStringList{"same (file).txt 1 f", "same.txt/", "same.txt/child.txt 1 c"};
    QTest::newRow("file, folder and a file named like the marked one")
        << file_and_folder + "printf m >'same (file).txt' && "
           "bsdtar -cf ../x.tar -s ',^d,same.txt,' same.txt d/child.txt 'same (file).txt'"
        << "x.tar" << QStringList{"same (file 2).txt 1 f", "same (file).txt 1 m", "same.txt/", "same.txt/child.txt 1 c"};
    // Beyond the first size of the index of names: each name is still found once it has grown.
    QStringList many{"a/", "b/"};
    for (int i = 1; i <= 1500; ++i)
        many << QString("a/%1 0 ").arg(i) << QString("b/%1 0 ").arg(i);
    many.replace(many.indexOf("a/7 0 "), "a/7 3 new");
    many.sort();
    QTest::newRow("many names, one listed again after them")
        << "mkdir -p t/a t/b && cd t && for i in $(seq 1500); do : >a/$i; : >b/$i; done && "
           "bsdtar -cf ../x.tar a b && printf new >a/7 && bsdtar -rf ../x.tar a/7"
        << "x.tar" << many;
    QTest::newRow("zip names in CP437")
        << "printf u >\"$(printf '\\201ber.txt')\" && LC_ALL=C zip -q x.zip \"$(printf '\\201ber.txt')\" && rm ?ber.txt" << "x.zip"
        << QStringList{"über.txt 1 u"};
    QTest::newRow("tar names in Latin-1")
        << "printf u >\"$(printf '\\374ber.txt')\" && LC_ALL=C bsdtar -cf x.tar \"$(printf '\\374ber.txt')\" && rm ?ber.txt"
        << "x.tar" << QStringList{"über.txt 1 u"};
    QTest::newRow("tar links: the hard link has its target's data, the symbolic one none")
        << "mkdir t && printf data >t/f && ln t/f t/hard && ln -s f t/soft && bsdtar -cf x.tar -C t f hard soft"
        << "x.tar" << QStringList{"f 4 data", "hard 4 data", "soft -1 (no data)"};
    QTest::newRow("cpio links: the data goes with the last of the set, both have it")
        << "mkdir t && printf data >t/f && ln t/f t/hard && cd t && printf 'f\\nhard\\n' | bsdtar --format newc -cf ../x.cpio -T -"
        << "x.cpio" << QStringList{"f 4 data", "hard 4 data"};
    QTest::newRow("single compressed file named after its archive")
        << "printf 'packed text' | xz >notes.txt.xz" << "notes.txt.xz" << QStringList{"notes.txt 11 packed text"};
    // Such data passes for an empty tar; the zero bytes are shown as "@" below.
    const QString zeros_and_a_word = "head -c 1024 /dev/zero >image && printf word >>image && ";
    const QStringList image{"image 1028 " + QString(1024, '@') + "word"};
    QTest::newRow("gz of data that begins with zero blocks")
        << zeros_and_a_word + "gzip -k image" << "image.gz" << image;
    QTest::newRow("xz of data that begins with zero blocks")
        << zeros_and_a_word + "xz -k image" << "image.xz" << image;
    QTest::newRow("zst of data that begins with zero blocks")
        << zeros_and_a_word + "zstd -q image" << "image.zst" << image;
}

void tst_archive_reading::tree()
{
    QFETCH(QString, make);
    QFETCH(QString, archive);
    QFETCH(QStringList, expected);
    const QString path = made(make, archive);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const walk_result walk = walk_archive(contents_of(path), "x", archive.toStdString());
    QVERIFY2(walk.opened, walk.traces.c_str());
    QCOMPARE(lines_of(walk), expected);
}

// An inner archive that seeks reads its entry out of order: the entry is decompressed once into
// the spool, not again for each step back.
void tst_archive_reading::reads_an_entry_out_of_order_from_a_spool()
{
    const QString path = made("head -c 3000000 /dev/urandom >inner.bin && printf tail >>inner.bin && "
                              "zip -q inner.zip inner.bin && tar -czf outer.tar.gz inner.zip", "outer.tar.gz");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const std::string inner_zip = contents_of(work_->filePath("inner.zip"));
    const std::string outer = contents_of(path);
    const walk_result direct = walk_archive(inner_zip);
    const walk_result walk = walk_archive(outer);
    QVERIFY2(walk.opened, walk.traces.c_str());
    const auto& item = walk.items.at("inner.zip");
    QCOMPARE(item.second.size(), std::min<std::size_t>(inner_zip.size(), 1u << 20));
    QVERIFY(item.second == inner_zip.substr(0, item.second.size()));
    // The listing, the first read in order and the spool's copy: three passes at most.
    QVERIFY2(walk.bytes_read <= 3 * outer.size() + (1u << 20), qPrintable(QString::number(walk.bytes_read)));
    QVERIFY(direct.items.at("inner.bin").second.size() == 1u << 20);
}

// Exporting every entry in the order of the tree reads the compressed tar once after the listing:
// a reader that began again for each entry would read it once per entry.
void tst_archive_reading::an_export_in_order_decompresses_once()
{
    const QString path = made("mkdir t && for d in one two three; do mkdir t/$d; for i in $(seq 40); do "
                              "head -c 20000 /dev/urandom >t/$d/$i; done; done && tar -cJf x.tar.xz t", "x.tar.xz");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const std::string archive = contents_of(path);
    const walk_result walk = walk_archive(archive, "x", "x.tar.xz", false);
    QVERIFY2(walk.opened, walk.traces.c_str());
    QCOMPARE(walk.items.size(), std::size_t(1 + 3 + 120));
    QVERIFY2(walk.bytes_read <= 2 * archive.size() + 64 * 1024, qPrintable(QString::number(walk.bytes_read)));
}

void tst_archive_reading::damaged_data_fails_the_read_of_its_file_data()
{
    QTest::addColumn<QString>("make");    // makes the archive from m.bin
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("damage");  // a dd command that writes into the archive
    const QString middle = "printf XXXX | dd of=%1 bs=1 seek=$(($(stat -c %s %1) / 2)) conv=notrunc status=none";
    QTest::newRow("zip, stored") << "zip -q -0 -X x.zip m.bin" << "x.zip" << middle;
    QTest::newRow("zip, deflated") << "zip -q -X x.zip m.bin" << "x.zip" << middle;
    QTest::newRow("7z, copied") << seven_zip() + " a -bd -bso0 -mx=0 x.7z m.bin" << "x.7z" << middle;
    QTest::newRow("7z, compressed") << seven_zip() + " a -bd -bso0 -mx=1 x.7z m.bin" << "x.7z" << middle;
    QTest::newRow("xar, uncompressed")
        << "bsdtar --format xar --options xar:compression=none -cf x.xar m.bin" << "x.xar" << middle;
    QTest::newRow("cab, uncompressed") << "gcab -c x.cab m.bin" << "x.cab" << middle;
    QTest::newRow("cab, uncompressed, one block")
        << "head -c 5000 m.bin >one && mv one m.bin && gcab -c x.cab m.bin" << "x.cab" << middle;
    QTest::newRow("cab, compressed") << "gcab -z -c x.cab m.bin" << "x.cab" << middle;
    // Random bytes are stored, not compressed: only the check at the end finds the damage.
    QTest::newRow("xz") << "xz -c m.bin >m.bin.xz" << "m.bin.xz" << middle;
}

// A file whose data fails the format's checksum cannot be read, even where the format checks it
// only after the last byte (a stored zip member): nothing damaged passes for good data.
void tst_archive_reading::damaged_data_fails_the_read_of_its_file()
{
    QFETCH(QString, make);
    QFETCH(QString, archive);
    QFETCH(QString, damage);
    const QString path = made("head -c 200000 /dev/urandom >m.bin && " + make + " && " + damage.arg(archive), archive);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const walk_result walk = walk_archive(contents_of(path), "x", archive.toStdString(), false);
    QVERIFY2(walk.opened, walk.traces.c_str());
    const auto item = walk.items.find("m.bin");
    QVERIFY2(item != walk.items.end(), walk.traces.c_str());
    QVERIFY2(QString::fromStdString(item->second.second).endsWith("(read failed)"), walk.traces.c_str());
    QVERIFY2(walk.traces.find("m.bin") != std::string::npos, walk.traces.c_str());
}

// The copy for reads out of order goes into $TMPDIR only when its file system keeps room after
// it: a member too large for it is refused before anything is written, in words; a smaller one
// is copied, and a large copy says how far it has come.
void tst_archive_reading::a_copy_leaves_its_file_system_room()
{
    const QString folder = work_->filePath("small-tmp");
    QVERIFY(QDir().mkpath(folder));
    if (!run_in(work_->path(), "mount -t tmpfs -o size=100m tmpfs small-tmp").isEmpty())
        QSKIP("a tmpfs cannot be mounted here");
    const auto unmount = qScopeGuard([this] { run_in(work_->path(), "umount small-tmp"); });
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", folder.toUtf8());
    const auto restore = qScopeGuard([&tmpdir] { qputenv("TMPDIR", tmpdir); });

    const QString path = made("head -c 200M /dev/zero >big && head -c 64M /dev/zero >medium && "
                              "zip -q x.zip big medium", "x.zip");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const walk_result walk = walk_archive(contents_of(path), "x", "x.zip");
    QVERIFY2(walk.opened, walk.traces.c_str());
    const QString traces = QString::fromStdString(walk.traces);
    QVERIFY2(QString::fromStdString(walk.items.at("big").second).endsWith("(read out of order differs)"),
             qPrintable(traces));
    QVERIFY2(traces.contains("cannot read big out of order: it is too large for the temporary folder " +
                             folder + ": 209715200 bytes to copy"), qPrintable(traces));
    QVERIFY2(!traces.contains("cannot write"), qPrintable(traces));
    QCOMPARE(walk.items.at("medium").second, std::string(1u << 20, '\0'));
    QVERIFY2(traces.contains("copying medium (67108864 bytes) to a temporary file in " + folder), qPrintable(traces));
    QVERIFY2(traces.contains("medium: 67108864 of 67108864 bytes copied"), qPrintable(traces));
}

void tst_archive_reading::fuzz_findings_data()
{
    QTest::addColumn<QString>("input");
    const QDir findings(QStringLiteral(QV_FUZZ_FINDINGS));
    for (const QFileInfo& file : findings.entryInfoList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(file.fileName())) << file.filePath();
    if (findings.isEmpty())
        QTest::newRow("none yet") << QString();
}

// Each input that once crashed, hung or ran out of memory in the fuzz target: walked to the end.
void tst_archive_reading::fuzz_findings()
{
    QFETCH(QString, input);
    if (input.isEmpty())
        QSKIP("no findings yet");
    walk_archive(contents_of(input));
}

QTEST_MAIN(tst_archive_reading)
#include "tst_archive_reading.moc"
