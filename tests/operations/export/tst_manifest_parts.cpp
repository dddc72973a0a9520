// The pieces of an export's manifest: the digests computed beside the writer against
// QCryptographicHash, the checksum list's lines against sha256sum's own, and the CSV's quoting.
#include "qv/widget/export/file_hasher.h"
#include "qv/widget/export/manifest_text.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

QByteArray pattern_bytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7919) >> 3);
    return bytes;
}

// bytes through hasher in pieces of at most piece bytes, as the writer hands them on.
file_digests hashed(file_hasher& hasher, const QByteArray& bytes, std::size_t piece)
{
    hasher.begin(std::uint64_t(bytes.size()));
    for (qsizetype at = 0; at < bytes.size(); at += qsizetype(piece)) {
        const std::size_t count = std::min<std::size_t>(piece, std::size_t(bytes.size() - at));
        const piece_ptr buffer = hasher.piece();
        std::memcpy(buffer->data(), bytes.constData() + at, count);
        hasher.add(buffer, count);
    }
    return hasher.finish();
}

std::string hex(const QByteArray& bytes, QCryptographicHash::Algorithm algorithm)
{
    return QCryptographicHash::hash(bytes, algorithm).toHex().toStdString();
}

} // namespace

class tst_manifest_parts : public QObject {
    Q_OBJECT

private slots:
    void digests_data();
    void digests();
    void digests_after_an_abandoned_file();
    void checksum_lines_data();
    void checksum_lines();
    void csv_fields_data();
    void csv_fields();
};

// Around the size from which the digests run beside the writer, and over many pieces, more
// than the pool holds.
void tst_manifest_parts::digests_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("empty") << qsizetype(0);
    QTest::newRow("one byte") << qsizetype(1);
    QTest::newRow("just below beside") << qsizetype(0x400000 - 1);
    QTest::newRow("beside") << qsizetype(0x400000);
    QTest::newRow("many pieces and a short last") << qsizetype(9 * 0x100000 + 3);
}

void tst_manifest_parts::digests()
{
    QFETCH(qsizetype, size);
    const QByteArray bytes = pattern_bytes(size);
    file_hasher hasher(0x100000);
    for (int round = 0; round < 2; ++round) {
        const file_digests found = hashed(hasher, bytes, 0x100000);
        QCOMPARE(found.md5, hex(bytes, QCryptographicHash::Md5));
        QCOMPARE(found.sha1, hex(bytes, QCryptographicHash::Sha1));
        QCOMPARE(found.sha256, hex(bytes, QCryptographicHash::Sha256));
    }
}

// A file whose read failed half-way leaves nothing in the next file's digests.
void tst_manifest_parts::digests_after_an_abandoned_file()
{
    file_hasher hasher(0x100000);
    const QByteArray first = pattern_bytes(0x800000);
    hasher.begin(std::uint64_t(first.size()));
    for (int i = 0; i < 3; ++i) {
        const piece_ptr buffer = hasher.piece();
        std::memcpy(buffer->data(), first.constData() + i * 0x100000, 0x100000);
        hasher.add(buffer, 0x100000);
    }
    const QByteArray next = pattern_bytes(0x500000).toUpper();
    QCOMPARE(hashed(hasher, next, 0x100000).sha256, hex(next, QCryptographicHash::Sha256));
}

void tst_manifest_parts::checksum_lines_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("plain") << QByteArray("a b.txt");
    QTest::newRow("backslash") << QByteArray("a\\b.txt");
    QTest::newRow("line break") << QByteArray("a\nb.txt");
    QTest::newRow("both, and a carriage return") << QByteArray("\\a\n\rb\\\\");
}

// Byte for byte what sha256sum writes for the same file.
void tst_manifest_parts::checksum_lines()
{
    QFETCH(QByteArray, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.path() + '/' + QFile::decodeName(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("content");
    file.close();
    QProcess tool;
    tool.setWorkingDirectory(folder.path());
    tool.start("sha256sum", {QFile::decodeName(name)});
    QVERIFY(tool.waitForFinished(10000));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(checksum_line(hex("content", QCryptographicHash::Sha256), name),
             tool.readAllStandardOutput());
}

void tst_manifest_parts::csv_fields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain") << QByteArray("a/b.txt") << QByteArray("a/b.txt");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("comma") << QByteArray("a,b") << QByteArray("\"a,b\"");
    QTest::newRow("quotes") << QByteArray("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("line break") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << QByteArray("a\rb") << QByteArray("\"a\rb\"");
    QTest::newRow("spaces at the ends") << QByteArray(" a ") << QByteArray("\" a \"");
}

void tst_manifest_parts::csv_fields()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, written);
    QCOMPARE(csv_field(field), written);
}

QTEST_GUILESS_MAIN(tst_manifest_parts)
#include "tst_manifest_parts.moc"
