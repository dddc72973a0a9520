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
    const std::optional<file_digests> digests = hasher.finish()->wait();
    return digests.value_or(file_digests{});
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
    void digests_of_files_in_a_row();
    void digests_after_an_abandoned_file();
    void checksum_lines_data();
    void checksum_lines();
    void csv_fields_data();
    void csv_fields();
};

// Hashed where written (below 1 MiB) and on the lanes: no piece, one, just below the lanes,
// exactly one full piece, and many (more than the pool holds) with a short last.
void tst_manifest_parts::digests_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("empty") << qsizetype(0);
    QTest::newRow("one byte") << qsizetype(1);
    QTest::newRow("just below the lanes") << qsizetype(0x100000 - 1);
    QTest::newRow("one full piece") << qsizetype(0x100000);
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

// Files written one after another, small and large in turn, whose digests are waited for only
// when they land: each gets its own.
void tst_manifest_parts::digests_of_files_in_a_row()
{
    file_hasher hasher(0x10000);
    QList<QByteArray> files;
    std::vector<std::shared_ptr<pending_digests>> pending;
    for (int i = 0; i < 40; ++i) {
        files << pattern_bytes(i * 40009).repeated(1 + i % 3);
        hasher.begin(std::uint64_t(files.last().size()));
        for (qsizetype at = 0; at < files.last().size(); at += 0x10000) {
            const std::size_t count =
                std::min<std::size_t>(0x10000, std::size_t(files.last().size() - at));
            const piece_ptr buffer = hasher.piece();
            std::memcpy(buffer->data(), files.last().constData() + at, count);
            hasher.add(buffer, count);
        }
        pending.push_back(hasher.finish());
    }
    for (int i = 0; i < files.size(); ++i) {
        const std::optional<file_digests> found = pending[std::size_t(i)]->wait();
        QVERIFY(found);
        QCOMPARE(found->md5, hex(files[i], QCryptographicHash::Md5));
        QCOMPARE(found->sha256, hex(files[i], QCryptographicHash::Sha256));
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
