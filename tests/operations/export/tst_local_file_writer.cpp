// The local file writer: a block copied in pieces of 16 MiB into a file whose length is reserved
// first, the failures that leave nothing half-written, and the item's time on files and folders.
#include "diagnostics/errors.h"
#include "memory_items.h"
#include "qv/widget/local_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <stdexcept>
#include <vector>

namespace {

// The int shift is stored as 64 bits, so a product such as 40 * MiB (41943040) is computed in 64
// bits as well.
constexpr std::uint64_t MiB = 1 << 20;

// Tells space really allocated from mere length: st_blocks counts units of 512 bytes whatever the
// block size of the file system, and a hole adds nothing to it. A file that cannot be examined
// counts as 0.
std::uint64_t disk_bytes(const QString& path)
{
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? std::uint64_t(st.st_blocks) * 512
                                                                : 0;
}

char pattern_byte(std::uint64_t offset)
{
    // 13 is odd, so the first term alone repeats every 256 bytes and all pieces of 16 MiB would
    // look alike. The quotient shifts the sequence: offset 0 gives 0, while offset 16777216 gives
    // 0 + 255. A piece written twice or at the wrong place therefore shows.
    return char(offset * 13 + offset / 65537);
}

QByteArray pattern(std::uint64_t size)
{
    // May start uninitialized because the loop assigns each of the size bytes.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    for (std::uint64_t i = 0; i < size; ++i)
        bytes[qsizetype(i)] = pattern_byte(i);
    return bytes;
}

// A block whose bytes come from pattern(); it records what it is asked and, at each read, the
// space that the target file already takes on disk.
class recording_block final : public qv::rwb {
public:
    // The target is only measured, not written: the path must be the one given to the writer, or
    // the recorded space says nothing about its file.
    recording_block(std::uint64_t size, QString target) : size_(size), target_(std::move(target))
    {
    }

    const char* name() override { return "block"; }
    // Empty because the tests hold the block on the stack, so there is nothing to free here.
    void destroy() override {}
    void prepare(int mode) override { calls << QStringLiteral("prepare %1").arg(mode); }
    // The call and the space on disk are recorded before a failure is considered, so a read that
    // fails or throws still leaves its entry in both lists.
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        calls << QStringLiteral("read %1 %2").arg(offset).arg(count);
        reserved_at_read.push_back(disk_bytes(target_));
        // Compared with the start of the read, not with the range it covers: 16 MiB hits the
        // second piece, 17 MiB would hit none.
        if (offset == fail_at)
            return false;
        // An int passes by handlers for std::exception, so it shows whether the clean-up depends
        // on the type thrown.
        if (throw_at == offset)
            throw 1; // not a std::exception
        for (unsigned int i = 0; i < count; ++i)
            static_cast<char*>(buffer)[i] = pattern_byte(offset + i);
        return true;
    }
    unsigned long long size() override { return size_; }

    QStringList calls;
    std::vector<std::uint64_t> reserved_at_read;
    // With no_size here and in throw_at, a read fails only if it starts at that very offset, so a
    // block succeeds unless a test sets one of them.
    std::uint64_t fail_at = qv::no_size;
    std::uint64_t throw_at = qv::no_size;

private:
    std::uint64_t size_;
    QString target_;
};

QByteArray content(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a text of its own, so it is not mistaken for an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The file is closed by its destructor on return, so the bytes are there when a test goes on. A
// failed check ends only this helper, not the test that called it.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class tst_local_file_writer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void block_goes_in_pieces_of_16_mib();
    void empty_block_gives_an_empty_file();
    void existing_file_is_replaced();
    void failures_leave_nothing_half_written_data();
    void failures_leave_nothing_half_written();
    void read_only_file_is_left_as_it_was();
    void item_time_data();
    void item_time();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void tst_local_file_writer::init()
{
    // Runs before each test function and each data row. Replacing the pointer destroys the
    // previous folder with its contents, so no row sees files of another.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// 40 MiB: reads of 16, 16 and 8 MiB at 0, 16 and 32 MiB after one prepare(1), into a file
// whose whole length was already on disk before the first read.
void tst_local_file_writer::block_goes_in_pieces_of_16_mib()
{
    const QString path = dir_->filePath("big.bin");
    recording_block block(40 * MiB, path);
    QStringList observed;
    // Progress is expected after each piece, so the first report is 16/40 and there is none for
    // 0/40.
    export_file_win32(&block, path, [&](std::uint64_t done, std::uint64_t size) {
        observed << QStringLiteral("%1/%2").arg(done / MiB).arg(size / MiB);
    });

    QCOMPARE(block.calls, (QStringList{"prepare 1", "read 0 16777216", "read 16777216 16777216",
                                       "read 33554432 8388608"}));
    QCOMPARE(observed, (QStringList{"16/40", "32/40", "40/40"}));
    // At least, not exactly: the file system allocates whole blocks and may take more than the
    // length. The first entry counts, as later ones would include pieces already written.
    QVERIFY(block.reserved_at_read.front() >= 40 * MiB);
    QVERIFY(content(path) == pattern(40 * MiB));
}

void tst_local_file_writer::empty_block_gives_an_empty_file()
{
    const QString path = dir_->filePath("empty.bin");
    recording_block block(0, path);
    export_file_win32(&block, path);
    // The block is still prepared, but no read of zero bytes is asked of it.
    QCOMPARE(block.calls, QStringList{"prepare 1"});
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(QFileInfo(path).size(), 0);
}

void tst_local_file_writer::existing_file_is_replaced()
{
    const QString path = dir_->filePath("old.bin");
    // Longer than the new content on purpose: without truncation, 90 bytes of 'o' would remain
    // after the 10 new ones.
    write_file(path, QByteArray(100, 'o'));
    recording_block block(10, path);
    export_file_win32(&block, path);
    QCOMPARE(content(path), pattern(10));
}

void tst_local_file_writer::failures_leave_nothing_half_written_data()
{
    QTest::addColumn<quint64>("size");
    QTest::addColumn<quint64>("fail_at");
    QTest::addColumn<quint64>("throw_at");
    QTest::addColumn<QString>("what"); // empty: not a std::exception
    QTest::addColumn<QStringList>("calls");

    // Each value streamed into a row must have exactly the type of its column, hence the quint64
    // conversions here and below.
    const quint64 none = qv::no_size;
    // The expected call list is empty for both bad sizes: they are refused before prepare.
    QTest::newRow("no size") << quint64(qv::no_size) << none << none << "bad rwb size"
                             << QStringList{};
    // 2^63 is the first value that a signed 64-bit file offset cannot hold.
    QTest::newRow("size above 2^63 - 1") << quint64(1ull << 63) << none << none << "bad rwb size"
                                         << QStringList{};
    // The first piece has been delivered by then, so the file to be removed already holds 16 MiB
    // of content.
    QTest::newRow("read fails in the second piece")
        << quint64(40 * MiB) << quint64(16 * MiB) << none
        << "export_file_win32: reading from rwb failed"
        << QStringList{"prepare 1", "read 0 16777216", "read 16777216 16777216"};
    QTest::newRow("plug-in throws") << quint64(20) << none << quint64(0) << QString()
                                    << QStringList{"prepare 1", "read 0 20"};
}

// The file was created, so the writer removes it whatever ends it; a file that was there before
// was truncated by then and goes too.
void tst_local_file_writer::failures_leave_nothing_half_written()
{
    QFETCH(quint64, size);
    QFETCH(quint64, fail_at);
    QFETCH(quint64, throw_at);
    QFETCH(QString, what);
    QFETCH(QStringList, calls);
    const QString path = dir_->filePath("failed.bin");
    write_file(path, "was there");
    recording_block block(size, path);
    block.fail_at = fail_at;
    block.throw_at = throw_at;

    // Keeps three endings apart: this text if nothing was thrown, the message of a std::exception,
    // and an empty string for the int.
    QString thrown = QStringLiteral("(nothing)");
    try {
        export_file_win32(&block, path);
    } catch (const std::exception& e) {
        thrown = QString::fromUtf8(e.what());
    } catch (int) {
        thrown = QString();
    }
    QCOMPARE(thrown, what);
    QCOMPARE(block.calls, calls);
    if (fail_at != qv::no_size) // the length stayed reserved until the failure
        QVERIFY(block.reserved_at_read.back() >= size);
    // Expected of the rows with a bad size too, although their block was never called.
    QVERIFY(!QFileInfo::exists(path));
}

void tst_local_file_writer::read_only_file_is_left_as_it_was()
{
    const QString path = dir_->filePath("read-only.txt");
    write_file(path, "kept");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    recording_block block(10, path);
    try {
        export_file_win32(&block, path);
        QFAIL("a read-only file was opened for writing");
    } catch (const error_win32& e) {
        // 5 is the Win32 code for access denied.
        QCOMPARE(e.code(), 5u);
        QCOMPARE(QString(e.what()), QString(", Win32 error: 5"));
    }
    // The file is opened before the block is prepared, so a refused open costs the block nothing.
    QVERIFY(block.calls.isEmpty());
    QCOMPARE(content(path), QByteArray("kept"));
}

void tst_local_file_writer::item_time_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QByteArray>("modified");
    QTest::addColumn<QDateTime>("expected"); // null: the time stays as it was
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<bool>("while_written"); // given to the writer of the file, not set after

    const QDateTime eight_twenty(QDate(2010, 5, 17), QTime(8, 20, 30, 250), Qt::UTC);
    struct time_case {
        const char* name;
        bool folder;
        QByteArray modified;
        QDateTime expected;
        QString thrown;
    };
    // A well-formed text that names an impossible or unrepresentable time is ignored without an
    // error; only a text of the wrong form, here a space in place of the T, throws. In the first
    // row 10:20:30.25 at +02:00 becomes 08:20:30.250 UTC.
    const time_case cases[] = {
        {"file", false, "2010-05-17T10:20:30.25+02:00", eight_twenty, {}},
        {"folder", true, "2010-05-17T08:20:30.25Z", eight_twenty, {}},
        {"no time", false, {}, {}, {}},
        {"no such day", false, "2010-02-30T00:00:00Z", {}, {}},
        {"second 60", true, "2010-05-17T10:20:60Z", {}, {}},
        {"before 1601", false, "1600-05-17T10:20:30Z", {}, {}},
        {"malformed", false, "2010-05-17 10:20:30Z", {}, "time is not RFC3339 compliant"},
    };
    for (const time_case& c : cases) {
        QTest::newRow(c.name) << c.folder << c.modified << c.expected << c.thrown << false;
        // The writer produces files only, so folders get no second row: 7 cases, 5 of them files,
        // make 12 rows.
        if (!c.folder)
            QTest::addRow("%s, while written", c.name)
                << false << c.modified << c.expected << c.thrown << true;
    }
}

// While written, a time that is not applied leaves the file the time of its writing, and a
// malformed one fails the file before it is touched.
void tst_local_file_writer::item_time()
{
    QFETCH(bool, folder);
    QFETCH(QByteArray, modified);
    QFETCH(QDateTime, expected);
    QFETCH(QString, thrown);
    QFETCH(bool, while_written);
    const QString path = dir_->filePath("target");
    if (folder)
        QVERIFY(QDir(dir_->path()).mkdir("target"));
    else
        write_file(path, "x");
    // Taken before the item's time is applied, as the reference for rows that must leave the time
    // alone.
    const QDateTime before = QFileInfo(path).lastModified().toUTC();
    std::unique_ptr<qv::item, qv::delete_destroyable> item(
        make_item(file_spec("target", 1, modified.constData())));
    recording_block block(10, path);

    QString what;
    try {
        if (while_written)
            export_file_win32(&block, path, {}, item.get());
        else
            set_modified_time(path, *item);
    } catch (const std::invalid_argument& e) {
        what = QString::fromUtf8(e.what());
    }
    QCOMPARE(what, thrown);
    const QDateTime after = QFileInfo(path).lastModified().toUTC();
    // "no time" while written only has to be no older than before. "malformed" while written must
    // equal before, since the file was not touched. "file" must equal 08:20:30.250 in both ways.
    if (while_written && thrown.isEmpty() && expected.isNull())
        QVERIFY(after >= before); // the time of the write
    else
        QCOMPARE(after, expected.isNull() ? before : expected);
    // Only a write that went through replaces the "x"; setting the time alone must keep the
    // content.
    if (!folder)
        QCOMPARE(content(path), while_written && thrown.isEmpty() ? pattern(10) : QByteArray("x"));
}

QTEST_GUILESS_MAIN(tst_local_file_writer)
#include "tst_local_file_writer.moc"
