// The local file writer: a block copied in pieces of 16 MiB into a save file whose length is
// reserved first and which takes its name only when complete, the failures and cancels that leave
// what was there as it was, the partial files left by an export that was killed, links, and the
// item's permissions and times on files and folders.
#include "diagnostics/errors.h"
#include "memory_items.h"
#include "qv/widget/export/local_file_writer.h"
#include "qv/widget/export/partial_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

// The int shift is stored as 64 bits, so a product such as 40 * MiB (41943040) is computed in 64
// bits as well.
constexpr std::uint64_t MiB = 1 << 20;

char pattern_byte(std::uint64_t offset)
{
    // 13 is odd, so the first term alone repeats every 256 bytes and all pieces of 16 MiB would
    // look alike. The quotient shifts the sequence: offset 0 gives 0, while offset 16777216 gives
    // 0 + 255. A piece written twice or at the wrong place therefore shows.
    return char(offset * 13 + offset / 65537);
}

// The partial files in folder.
QStringList partial_files(const QString& folder)
{
    return QDir(folder).entryList({".quarvel-*.part"}, QDir::Files | QDir::Hidden);
}

// The bytes on disk of the file being written in folder: an unnamed one, found through the
// process's open handles, or a partial file.
std::uint64_t reserved_in(const QString& folder)
{
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System)) {
        const QString target = fd.symLinkTarget();
        if (target.startsWith(folder + "/#") || target.startsWith(folder + "/.quarvel-")) {
            struct stat st;
            if (stat(QFile::encodeName(fd.filePath()).constData(), &st) == 0)
                return std::uint64_t(st.st_blocks) * 512;
        }
    }
    return 0;
}

QByteArray pattern(std::uint64_t size)
{
    // May start uninitialized because the loop assigns each of the size bytes.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    for (std::uint64_t i = 0; i < size; ++i)
        bytes[qsizetype(i)] = pattern_byte(i);
    return bytes;
}

QByteArray content(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a text of its own, so it is not mistaken for an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A block whose bytes come from pattern(); it records what it is asked and, at each read, the
// space that the partial file being written already takes on disk and what the target holds.
class recording_block final : public qv::rwb {
public:
    // The target is only measured, not written: the path must be the one given to the writer, or
    // the recorded space says nothing about its file.
    recording_block(std::uint64_t size, QString target) : size_(size), target_(std::move(target))
    {
    }

    const char* name() override { return "block"; }
    void destroy() override {}
    void prepare(int mode) override { calls << QStringLiteral("prepare %1").arg(mode); }
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        calls << QStringLiteral("read %1 %2").arg(offset).arg(count);
        reserved_at_read.push_back(reserved_in(QFileInfo(target_).path()));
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
    // With no_size here and in throw_at, a read fails only if it starts at that very offset, so a
    // block succeeds unless a test sets one of them.
    std::uint64_t fail_at = qv::no_size;
    std::uint64_t throw_at = qv::no_size;

private:
    std::uint64_t size_;
    QString target_;
};

// The file is closed by its destructor on return, so the bytes are there when a test goes on. A
// failed check ends only this helper, not the test that called it.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Writes block as folder/name the way the export does: a save file, landed under its name.
bool export_block(const QString& folder, const QByteArray& name, qv::rwb& block,
                  const entry_meta& meta = {}, bool replace = true,
                  const written_observer& observer = {}, const cancel_token* cancel = nullptr)
{
    std::unique_ptr<save_file> file =
        write_save_file(target_folder::open_chosen(folder), block, meta, replace, observer, cancel);
    return file->land(name, replace);
}

struct stat stat_of(const QString& path)
{
    struct stat st {};
    lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

class tst_local_file_writer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void block_goes_in_pieces_of_16_mib();
    void empty_block_gives_an_empty_file();
    void existing_file_is_replaced();
    void taken_name_is_not_replaced_without_asking();
    void hard_link_is_replaced_not_written_through();
    void cancel_acts_before_the_next_piece();
    void failures_leave_nothing_half_written_data();
    void failures_leave_nothing_half_written();
    void permissions_and_times_data();
    void permissions_and_times();
    void item_time_data();
    void item_time();
    void link_is_written_as_a_link();
    void leftover_partial_files_are_removed();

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
// whose whole length was already on disk before the first read, and which has no name until
// it is complete.
void tst_local_file_writer::block_goes_in_pieces_of_16_mib()
{
    const QString path = dir_->filePath("big.bin");
    recording_block block(40 * MiB, path);
    QStringList observed;
    QVERIFY(export_block(dir_->path(), "big.bin", block, {}, false,
                         [&](std::uint64_t done, std::uint64_t size) {
                             observed << QStringLiteral("%1/%2").arg(done / MiB).arg(size / MiB);
                         }));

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
    QVERIFY(export_block(dir_->path(), "empty.bin", block, {}, false));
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
    QVERIFY(export_block(dir_->path(), "old.bin", block));
    QCOMPARE(block.target_at_read, QList<QByteArray>{QByteArray(100, 'o')});
    QCOMPARE(content(path), pattern(10));
    QCOMPARE(partial_files(dir_->path()), QStringList());
}

// A name that was free when the file was begun and is taken when it lands is not replaced: the
// caller gives the file another name.
void tst_local_file_writer::taken_name_is_not_replaced_without_asking()
{
    const QString path = dir_->filePath("taken.bin");
    recording_block block(10, path);
    std::unique_ptr<save_file> file =
        write_save_file(target_folder::open_chosen(dir_->path()), block, {}, false);
    write_file(path, "came meanwhile");
    QVERIFY(!file->land("taken.bin", false));
    QCOMPARE(content(path), QByteArray("came meanwhile"));
    QVERIFY(file->land("taken (2).bin", false));
    QCOMPARE(content(dir_->filePath("taken (2).bin")), pattern(10));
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
    QVERIFY(export_block(dir_->filePath("target"), "hfile", block));
    QCOMPARE(content(path), pattern(10));
    QCOMPARE(content(outside), QByteArray("kept"));
}

// A cancel during a piece ends the file before the next one is read; nothing is left of it and
// the file that was there stays.
void tst_local_file_writer::cancel_acts_before_the_next_piece()
{
    const QString path = dir_->filePath("big.bin");
    write_file(path, "was there");
    recording_block block(40 * MiB, path);
    block.cancel_at = 16 * MiB;
    bool stopped = false;
    try {
        export_block(dir_->path(), "big.bin", block, {}, true, {}, &block.cancel);
    } catch (const cancelled&) {
        stopped = true;
    }
    QVERIFY(stopped);
    QCOMPARE(block.calls, (QStringList{"prepare 1", "read 0 16777216", "read 16777216 16777216"}));
    QCOMPARE(content(path), QByteArray("was there"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bin"});
    QCOMPARE(reserved_in(dir_->path()), 0u);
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

// Whatever ends it, nothing is left of the new file and a file that was there before keeps its
// content.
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
        export_block(dir_->path(), "failed.bin", block);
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
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"failed.bin"});
}

void tst_local_file_writer::permissions_and_times_data()
{
    QTest::addColumn<int>("source_bits"); // -1: the source keeps none
    QTest::addColumn<int>("bits");
    QTest::addColumn<qint64>("nanoseconds");

    QTest::newRow("private key") << 0600 << 0600 << qint64(123456789);
    QTest::newRow("set-id and sticky bits dropped") << 07755 << 0755 << qint64(999999999);
    QTest::newRow("executable") << 0750 << 0750 << qint64(1);
    QTest::newRow("no bits: the default under the umask") << -1 << (0666 & ~022) << qint64(0);
}

// The file keeps the source's permission bits (never wider) and its times to the nanosecond.
void tst_local_file_writer::permissions_and_times()
{
    QFETCH(int, source_bits);
    QFETCH(int, bits);
    QFETCH(qint64, nanoseconds);
    const mode_t previous = umask(022);
    entry_meta meta;
    if (source_bits >= 0)
        meta.permissions = unsigned(source_bits);
    meta.modified = qv::instant{1274084430, unsigned(nanoseconds)};
    meta.accessed = qv::instant{-86400, 5};
    const QString path = dir_->filePath("file");
    recording_block block(10, path);
    QVERIFY(export_block(dir_->path(), "file", block, meta, false));
    umask(previous);

    const struct stat st = stat_of(path);
    QCOMPARE(int(st.st_mode & 07777), bits);
    QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1274084430));
    QCOMPARE(qint64(st.st_mtim.tv_nsec), nanoseconds);
    QCOMPARE(qint64(st.st_atim.tv_sec), qint64(-86400));
    QCOMPARE(qint64(st.st_atim.tv_nsec), qint64(5));
}

void tst_local_file_writer::item_time_data()
{
    QTest::addColumn<QByteArray>("modified");
    QTest::addColumn<QDateTime>("expected"); // null: no time
    QTest::addColumn<QString>("thrown");

    const QDateTime eight_twenty(QDate(2010, 5, 17), QTime(8, 20, 30, 250), Qt::UTC);
    QTest::newRow("with offset") << QByteArray("2010-05-17T10:20:30.25+02:00") << eight_twenty
                                 << QString();
    QTest::newRow("in UTC") << QByteArray("2010-05-17T08:20:30.25Z") << eight_twenty << QString();
    QTest::newRow("no time") << QByteArray() << QDateTime() << QString();
    QTest::newRow("no such day") << QByteArray("2010-02-30T00:00:00Z") << QDateTime() << QString();
    QTest::newRow("second 60") << QByteArray("2010-05-17T10:20:60Z") << QDateTime() << QString();
    QTest::newRow("malformed") << QByteArray("2010-05-17 10:20:30Z") << QDateTime()
                               << "time is not RFC3339 compliant";
}

// An item that keeps its time only as text: a time that names no real instant is none, and a
// malformed one fails the item before anything is written.
void tst_local_file_writer::item_time()
{
    QFETCH(QByteArray, modified);
    QFETCH(QDateTime, expected);
    QFETCH(QString, thrown);
    std::unique_ptr<qv::item, qv::delete_destroyable> item(
        make_item(file_spec("target", 1, modified.constData())));
    QString what;
    entry_meta meta;
    try {
        meta = meta_of(*item, mode_of(*item));
    } catch (const std::invalid_argument& e) {
        what = QString::fromUtf8(e.what());
    }
    QCOMPARE(what, thrown);
    QCOMPARE(meta.modified.has_value(), !expected.isNull());
    if (meta.modified)
        QCOMPARE(meta.modified->seconds * 1000 + meta.modified->nanoseconds / 1000000,
                 expected.toMSecsSinceEpoch());
}

// A link is made as a link with its target's bytes, never followed, also in place of a file
// there; its own times are set, not its target's.
void tst_local_file_writer::link_is_written_as_a_link()
{
    const auto folder = target_folder::open_chosen(dir_->path());
    write_file(dir_->filePath("outside"), "target stays");
    entry_meta meta;
    meta.modified = qv::instant{1000000000, 42};
    QVERIFY(write_link(*folder, "link", "outside", meta, false));
    QVERIFY(!write_link(*folder, "link", "other", meta, false));
    write_file(dir_->filePath("file"), "replaced");
    QVERIFY(write_link(*folder, "file", "../elsewhere/\xfe", meta, true));

    QCOMPARE(QFile::symLinkTarget(dir_->filePath("link")), dir_->filePath("outside"));
    char target[64] = {};
    QCOMPARE(readlink(QFile::encodeName(dir_->filePath("file")).constData(), target, sizeof target), 14);
    QCOMPARE(QByteArray(target), QByteArray("../elsewhere/\xfe"));
    QCOMPARE(qint64(stat_of(dir_->filePath("link")).st_mtim.tv_nsec), qint64(42));
    QCOMPARE(content(dir_->filePath("outside")), QByteArray("target stays"));
    QCOMPARE(partial_files(dir_->path()), QStringList());
}

// What an interrupted export left is removed: marked regular files of a partial file's name that
// no running export holds. A user's file of that name, one that only looks alike, a FIFO (which
// must not block the sweep) and the file a running export holds stay.
void tst_local_file_writer::leftover_partial_files_are_removed()
{
    const auto folder = target_folder::open_chosen(dir_->path());
    const QStringList others{".quarvel-abc.part", ".quarvel-abcdefg.part", "quarvel-abcdef.part",
                             ".quarvel-abcdef.part.txt", ".quarvel-User01.part"};
    for (const QString& name : others)
        write_file(dir_->filePath(name), "x");
    QCOMPARE(mkfifo(QFile::encodeName(dir_->filePath(".quarvel-Fifo01.part")).constData(), 0600), 0);
    const partial_file left = create_partial_file(*folder);
    close(left.handle); // as a killed export leaves it
    const partial_file running = create_partial_file(*folder);
    QVERIFY(flock(running.handle, LOCK_EX | LOCK_NB) == 0);

    QCOMPARE(remove_leftover_partial_files(*folder), QStringList());
    QStringList expected = others + QStringList{".quarvel-Fifo01.part", running.name};
    expected.sort();
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             expected);

    close(running.handle);
    QCOMPARE(remove_leftover_partial_files(*folder), QStringList());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
             others.size() + 1);
}

QTEST_GUILESS_MAIN(tst_local_file_writer)
#include "tst_local_file_writer.moc"
