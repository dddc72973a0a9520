// The local file writer: a block copied in pieces of 16 MiB into a partial file whose length is
// reserved first and which takes its name only when complete, the failures and cancels that leave
// what was there as it was, the partial files left by an export that was killed, and the item's
// time on files and folders.
#include "diagnostics/errors.h"
#include "memory_items.h"
#include "qv/widget/export/local_file_writer.h"
#include "qv/widget/export/partial_file.h"
#include "platform/win32_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint64_t MiB = 1 << 20;

std::uint64_t disk_bytes(const QString& path)
{
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? std::uint64_t(st.st_blocks) * 512
                                                                : 0;
}

char pattern_byte(std::uint64_t offset)
{
    return char(offset * 13 + offset / 65537);
}

// The partial files in folder.
QStringList partial_files(const QString& folder)
{
    return QDir(folder).entryList({".quarvel-*.part"}, QDir::Files | QDir::Hidden);
}

QByteArray pattern(std::uint64_t size)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    for (std::uint64_t i = 0; i < size; ++i)
        bytes[qsizetype(i)] = pattern_byte(i);
    return bytes;
}

QByteArray content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A block whose bytes come from pattern(); it records what it is asked and, at each read, the
// space that the partial file being written already takes on disk and what the target holds.
class recording_block final : public qv::rwb {
public:
    recording_block(std::uint64_t size, QString target) : size_(size), target_(std::move(target))
    {
    }

    const char* name() override { return "block"; }
    void destroy() override {}
    void prepare(int mode) override { calls << QStringLiteral("prepare %1").arg(mode); }
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        calls << QStringLiteral("read %1 %2").arg(offset).arg(count);
        const QString folder = QFileInfo(target_).path();
        const QStringList partial = partial_files(folder);
        reserved_at_read.push_back(partial.size() == 1 ? disk_bytes(folder + "/" + partial[0]) : 0);
        target_at_read << content(target_);
        if (offset == cancel_at)
            cancel.cancel();
        if (offset == fail_at)
            return false;
        if (throw_at == offset)
            throw 1; // not a std::exception
        for (unsigned int i = 0; i < count; ++i)
            static_cast<char*>(buffer)[i] = pattern_byte(offset + i);
        return true;
    }
    unsigned long long size() override { return size_; }

    QStringList calls;
    std::vector<std::uint64_t> reserved_at_read;
    QList<QByteArray> target_at_read;
    cancel_token cancel;
    std::uint64_t cancel_at = qv::no_size; // the read during which the user cancels
    std::uint64_t fail_at = qv::no_size;
    std::uint64_t throw_at = qv::no_size;

private:
    std::uint64_t size_;
    QString target_;
};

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
    void hard_link_is_replaced_not_written_through();
    void cancel_acts_before_the_next_piece();
    void failures_leave_nothing_half_written_data();
    void failures_leave_nothing_half_written();
    void read_only_file_is_left_as_it_was();
    void leftover_partial_files_are_removed();
    void item_time_data();
    void item_time();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void tst_local_file_writer::init()
{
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
    export_file_win32(&block, path, [&](std::uint64_t done, std::uint64_t size) {
        observed << QStringLiteral("%1/%2").arg(done / MiB).arg(size / MiB);
    });

    QCOMPARE(block.calls, (QStringList{"prepare 1", "read 0 16777216", "read 16777216 16777216",
                                       "read 33554432 8388608"}));
    QCOMPARE(observed, (QStringList{"16/40", "32/40", "40/40"}));
    QVERIFY(block.reserved_at_read.front() >= 40 * MiB);
    QCOMPARE(block.target_at_read, QList<QByteArray>(3, "(missing)"));
    QVERIFY(content(path) == pattern(40 * MiB));
    QCOMPARE(partial_files(dir_->path()), QStringList());
}

void tst_local_file_writer::empty_block_gives_an_empty_file()
{
    const QString path = dir_->filePath("empty.bin");
    recording_block block(0, path);
    export_file_win32(&block, path);
    QCOMPARE(block.calls, QStringList{"prepare 1"});
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(QFileInfo(path).size(), 0);
}

// The file that was there stays whole while its replacement is written.
void tst_local_file_writer::existing_file_is_replaced()
{
    const QString path = dir_->filePath("old.bin");
    write_file(path, QByteArray(100, 'o'));
    recording_block block(10, path);
    export_file_win32(&block, path);
    QCOMPARE(block.target_at_read, QList<QByteArray>{QByteArray(100, 'o')});
    QCOMPARE(content(path), pattern(10));
}

// The target's name gets a new file: the other name of the file that was there (outside the
// folder written) keeps what it held.
void tst_local_file_writer::hard_link_is_replaced_not_written_through()
{
    QVERIFY(QDir(dir_->path()).mkdir("target"));
    const QString outside = dir_->filePath("outside.txt");
    const QString path = dir_->filePath("target/hfile");
    write_file(outside, "kept");
    QCOMPARE(link(QFile::encodeName(outside).constData(), QFile::encodeName(path).constData()), 0);
    recording_block block(10, path);
    export_file_win32(&block, path);
    QCOMPARE(content(path), pattern(10));
    QCOMPARE(content(outside), QByteArray("kept"));
}

// A cancel during a piece ends the file before the next one is read; the partial file goes and
// the file that was there stays.
void tst_local_file_writer::cancel_acts_before_the_next_piece()
{
    const QString path = dir_->filePath("big.bin");
    write_file(path, "was there");
    recording_block block(40 * MiB, path);
    block.cancel_at = 16 * MiB;
    bool stopped = false;
    try {
        export_file_win32(&block, path, {}, nullptr, &block.cancel);
    } catch (const cancelled&) {
        stopped = true;
    }
    QVERIFY(stopped);
    QCOMPARE(block.calls, (QStringList{"prepare 1", "read 0 16777216", "read 16777216 16777216"}));
    QCOMPARE(content(path), QByteArray("was there"));
    QCOMPARE(partial_files(dir_->path()), QStringList());
}

void tst_local_file_writer::failures_leave_nothing_half_written_data()
{
    QTest::addColumn<quint64>("size");
    QTest::addColumn<quint64>("fail_at");
    QTest::addColumn<quint64>("throw_at");
    QTest::addColumn<QString>("what"); // empty: not a std::exception
    QTest::addColumn<QStringList>("calls");

    const quint64 none = qv::no_size;
    QTest::newRow("no size") << quint64(qv::no_size) << none << none << "bad rwb size"
                             << QStringList{};
    QTest::newRow("size above 2^63 - 1") << quint64(1ull << 63) << none << none << "bad rwb size"
                                         << QStringList{};
    QTest::newRow("read fails in the second piece")
        << quint64(40 * MiB) << quint64(16 * MiB) << none
        << "export_file_win32: reading from rwb failed"
        << QStringList{"prepare 1", "read 0 16777216", "read 16777216 16777216"};
    QTest::newRow("plug-in throws") << quint64(20) << none << quint64(0) << QString()
                                    << QStringList{"prepare 1", "read 0 20"};
}

// Whatever ends it, the partial file goes and a file that was there before keeps its content.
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
    QCOMPARE(content(path), QByteArray("was there"));
    QCOMPARE(partial_files(dir_->path()), QStringList());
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
        QCOMPARE(e.code(), 5u);
        QCOMPARE(QString(e.what()), QString(", Win32 error: 5"));
    }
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
    if (while_written && thrown.isEmpty() && expected.isNull())
        QVERIFY(after >= before); // the time of the write
    else
        QCOMPARE(after, expected.isNull() ? before : expected);
    if (!folder)
        QCOMPARE(content(path), while_written && thrown.isEmpty() ? pattern(10) : QByteArray("x"));
}

// What a killed export left is removed; the partial file that a running export holds, and files
// that only look alike, stay.
void tst_local_file_writer::leftover_partial_files_are_removed()
{
    const QStringList others{".quarvel-abc.part", ".quarvel-abcdefg.part", "quarvel-abcdef.part",
                             ".quarvel-abcdef.part.txt"};
    for (const QString& name : others + QStringList{".quarvel-Left01.part"})
        write_file(dir_->filePath(name), "x");
    const partial_file running = create_partial_file(dir_->path());
    QVERIFY(is_partial_file_name(QFileInfo(running.path).fileName()));

    QCOMPARE(remove_leftover_partial_files(dir_->path()), QStringList());
    QStringList expected = others + QStringList{QFileInfo(running.path).fileName()};
    expected.sort();
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

    QVERIFY(CloseHandle(running.handle));
    QCOMPARE(remove_leftover_partial_files(dir_->path()), QStringList());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).size(),
             others.size());
}

QTEST_GUILESS_MAIN(tst_local_file_writer)
#include "tst_local_file_writer.moc"
