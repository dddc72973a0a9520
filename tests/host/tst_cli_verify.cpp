// quarvel --verify-image PATH: what a disk image says of itself, and whether the hashes it stores
// match its media read again. The real executable over the real local files and disk image
// plug-ins; an ext4 image made by mke2fs, acquired by ewfacquire (uncompressed, so that a byte
// changed in the EWF file reaches its media), and a qcow2 made of it by qemu-img.
#include "app_folder.h"
#include "cli_run.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The acquisition's notes: a backslash survives the escape of the facts' values, and a value
// longer than a fixed buffer survives whole.
const QString notes = QStringLiteral("seized at C:\\cases\\7, ") + QString(700, 'n');

QString hash_of(const QString& path, QCryptographicHash::Algorithm algorithm)
{
    QFile file(path);
    QCryptographicHash hash(algorithm);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// The lines of the run's standard output, the verdict last.
QStringList lines_of(const run_result& result)
{
    return result.out.split('\n', Qt::SkipEmptyParts);
}

} // namespace

class tst_cli_verify : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tells_what_the_image_says();
    void verdicts_data();
    void verdicts();

private:
    run_result run(const QString& path);

    QTemporaryDir config_;
    QTemporaryDir files_; // fs.img, its EWF image, one with a byte of its media changed, a qcow2
    QString md5_;
    QString sha1_;
};

void tst_cli_verify::initTestCase()
{
    lay_out_app_folder({QUARVEL_EXECUTABLE, QV_WIDGET_LIBRARY, QV_BASELIB_LIBRARY},
                       {LOCALFS_PLUGIN, DISK_PLUGIN});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(config_.isValid());
    QVERIFY(files_.isValid());
    QVERIFY(make_files(files_.path(), "mkdir tree && printf 'marker-of-the-media' >tree/a.txt "
                                      "&& mke2fs -q -t ext4 -d tree fs.img 2M "
                                      "&& qemu-img convert -f raw -O qcow2 fs.img fs.qcow2"));
    const QString image = files_.filePath("fs.img");
    md5_ = hash_of(image, QCryptographicHash::Md5);
    sha1_ = hash_of(image, QCryptographicHash::Sha1);
    QProcess acquire;
    acquire.setWorkingDirectory(files_.path());
    acquire.start("ewfacquire", {"-u", "-q", "-t", "ev", "-c", "none", "-d", "sha1", "-C",
                                 "CASE-7", "-e", "Ann Example", "-E", "EV 1", "-D", "test disk",
                                 "-N", notes, "fs.img"});
    QVERIFY(acquire.waitForFinished(run_ms) && acquire.exitCode() == 0);
    // The marker lies once in the uncompressed EWF file; one byte of it changed is one byte of
    // the media changed, in a chunk whose stored checksum no longer matches.
    QFile ewf(files_.filePath("ev.E01"));
    QVERIFY(ewf.open(QIODevice::ReadOnly));
    QByteArray bytes = ewf.readAll();
    const qsizetype marker = bytes.indexOf("marker-of-the-media");
    QVERIFY(marker >= 0);
    QCOMPARE(bytes.indexOf("marker-of-the-media", marker + 1), -1);
    bytes[marker] = 'M';
    QFile changed(files_.filePath("changed.E01"));
    QVERIFY(changed.open(QIODevice::WriteOnly) && changed.write(bytes) == bytes.size());
}

run_result tst_cli_verify::run(const QString& path)
{
    return run_quarvel({"--verify-image", path}, files_.path(),
                       quarvel_environment(config_.path()));
}

void tst_cli_verify::tells_what_the_image_says()
{
    const run_result result = run("ev.E01");
    QVERIFY(result.finished);
    const QStringList lines = lines_of(result);
    QVERIFY(!md5_.isEmpty() && !sha1_.isEmpty());
    QCOMPARE(lines.value(0), "format\tEWF");
    for (const QString& fact :
         {"md5\t" + md5_, "sha1\t" + sha1_, QString("case_number\tCASE-7"),
          QString("examiner_name\tAnn Example"), QString("evidence_number\tEV 1"),
          QString("description\ttest disk"), "notes\t" + QString(notes).replace("\\", "\\\\"),
          QString("media_size\t2097152")})
        QVERIFY2(lines.contains(fact), qPrintable(fact + " not in:\n" + result.out));
}

void tst_cli_verify::verdicts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("verdict"); // the last lines of standard output
    const QString stored = QStringLiteral("The image's stored %1 does not match its media: "
                                          "stored %2, computed ");
    QTest::newRow("EWF as acquired")
        << "ev.E01" << 0 << QStringList{"The image's stored MD5 and SHA-1 match its media."};
    QTest::newRow("a file inside the EWF image")
        << "ev.E01/a.txt" << 0
        << QStringList{"The image's stored MD5 and SHA-1 match its media."};
    // libewf reads a chunk whose checksum does not match as zeros: the media read is not the one
    // that was hashed.
    QTest::newRow("EWF with a byte of its media changed")
        << "changed.E01" << 1 << QStringList{stored.arg("MD5", md5_), stored.arg("SHA-1", sha1_)};
    QTest::newRow("qcow2, which stores no hash")
        << "fs.qcow2" << 2 << QStringList{"This image stores no hash of its media."};
    QTest::newRow("raw image") << "fs.img" << 2
                               << QStringList{"This image stores no hash of its media."};
    QTest::newRow("no image there")
        << "tree/a.txt" << 2 << QStringList{"No disk image holds “a.txt”."};
}

void tst_cli_verify::verdicts()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QStringList, verdict);
    const run_result result = run(path);
    QVERIFY(result.finished);
    const QStringList lines = lines_of(result);
    QVERIFY(lines.size() >= verdict.size());
    const QStringList last = lines.mid(lines.size() - verdict.size());
    for (qsizetype i = 0; i < verdict.size(); ++i)
        QVERIFY2(last[i].startsWith(verdict[i]), qPrintable(result.out));
    QCOMPARE(result.exit_code, status);
}

QTEST_GUILESS_MAIN(tst_cli_verify)
#include "tst_cli_verify.moc"
