// The Win32 file subset on POSIX: the error codes that failures give, the reserved length, the
// file position and the last-write time.
#include "platform/win32_file.h"
#include "platform/win32_handle.h"
#include "platform/win32_time.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The result points into path's own buffer, so it is valid only while that string lives unchanged.
// Passing a temporary such as dir_->filePath(name) works because it lasts until the end of the
// full expression; storing the pointer from one would leave it dangling.
LPCWSTR wide(const QString& path)
{
    return reinterpret_cast<LPCWSTR>(path.utf16());
}

// Share mode 0 asks for sole use of the file, which the sharing test relies on. The caller owns
// the returned handle and must close it before opening the same path again.
HANDLE open_for_writing(const QString& path, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL)
{
    return CreateFileW(wide(path), GENERIC_WRITE, 0, nullptr, disposition, flags, nullptr);
}

// A failed check in here returns from this helper only: the test is marked as failed, but its
// caller goes on. The bytes reach the disk when the local QFile is destroyed, so they are in place
// once the call returns.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The first cast keeps the low 32 bits and the shift brings down the high ones: 0x100000002
// becomes low 2, high 1.
FILETIME file_time(std::uint64_t ticks)
{
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::uint64_t ticks_of(const FILETIME& time)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 bits is
    // undefined.
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

} // namespace

// Qt Test pairs each test with the slot of the same name ending in _data and runs it once per row.
// As init() runs before every row, tests can create fixed names such as "folder" or "name" without
// meeting those of an earlier row.
class tst_win32_file : public QObject {
    Q_OBJECT

private slots:
    void init();
    void errno_maps_to_win32_codes_data();
    void errno_maps_to_win32_codes();
    void failed_opens_give_their_code_data();
    void failed_opens_give_their_code();
    void backup_semantics_open_folders();
    void end_of_file_reserves_the_exact_length();
    void no_sharing_holds_the_file_alone();
    void attributes_of_entries_data();
    void attributes_of_entries();
    void move_replaces_the_name_data();
    void move_replaces_the_name();
    void file_pointer_at_all_ones_is_a_success();
    void system_time_converts_data();
    void system_time_converts();
    void file_time_sets_only_the_last_write_data();
    void file_time_sets_only_the_last_write();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void tst_win32_file::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder with the
    // files in it. If the check below fails, Qt Test skips the test function for that row.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// The codes are written as plain numbers, so the test pins the values themselves and not just
// agreement with the header's constants. Several errno values share a code: EACCES, EPERM and
// EISDIR all give 5, ENOSPC and EDQUOT both give 112.
void tst_win32_file::errno_maps_to_win32_codes_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<uint>("code");
    QTest::newRow("none") << 0 << 0u;
    QTest::newRow("ENOENT") << ENOENT << 2u;
    QTest::newRow("ENOTDIR") << ENOTDIR << 3u;
    QTest::newRow("EACCES") << EACCES << 5u;
    QTest::newRow("EPERM") << EPERM << 5u;
    QTest::newRow("EISDIR") << EISDIR << 5u;
    QTest::newRow("EROFS") << EROFS << 19u;
    QTest::newRow("EEXIST") << EEXIST << 80u;
    QTest::newRow("EINVAL") << EINVAL << 87u;
    QTest::newRow("ENOSPC") << ENOSPC << 112u;
    QTest::newRow("EDQUOT") << EDQUOT << 112u;
    QTest::newRow("EFBIG") << EFBIG << 223u;
    QTest::newRow("EIO") << EIO << 1117u;
    QTest::newRow("without a counterpart") << EPIPE << 31u;
}

void tst_win32_file::errno_maps_to_win32_codes()
{
    QFETCH(int, error);
    QFETCH(uint, code);
    QCOMPARE(win32_error_from_errno(error), DWORD(code));
}

void tst_win32_file::failed_opens_give_their_code_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("disposition");
    QTest::addColumn<uint>("code");
    QTest::newRow("missing file") << "missing.txt" << uint(OPEN_EXISTING) << 2u;
    // POSIX open() reports ENOENT both for a missing file and for a missing parent folder, and the
    // errno mapping alone turns that into 2. Expecting 3 here means CreateFileW has to tell the
    // two cases apart.
    QTest::newRow("missing folder") << "missing/new.txt" << uint(CREATE_ALWAYS) << 3u;
    QTest::newRow("file as a folder") << "file.txt/new.txt" << uint(CREATE_ALWAYS) << 3u;
    QTest::newRow("file that exists") << "file.txt" << uint(CREATE_NEW) << 80u;
    QTest::newRow("read-only file") << "read-only.txt" << uint(CREATE_ALWAYS) << 5u;
    QTest::newRow("folder without backup semantics") << "folder" << uint(OPEN_EXISTING) << 5u;
}

// A read-only file is refused even to root, as the original platform refuses it to everyone,
// and is left untouched.
void tst_win32_file::failed_opens_give_their_code()
{
    QFETCH(QString, name);
    QFETCH(uint, disposition);
    QFETCH(uint, code);
    write_file(dir_->filePath("file.txt"), "kept");
    write_file(dir_->filePath("read-only.txt"), "kept");
    QVERIFY(QFile::setPermissions(dir_->filePath("read-only.txt"), QFile::ReadOwner));
    QVERIFY(QDir(dir_->path()).mkdir("folder"));

    // Clearing the last error first keeps a code left over from an earlier call from passing as
    // this one's.
    SetLastError(0);
    QCOMPARE(open_for_writing(dir_->filePath(name), disposition), INVALID_HANDLE_VALUE);
    QCOMPARE(GetLastError(), DWORD(code));
    // CREATE_ALWAYS empties an existing file, so in the read-only row the content survives only if
    // the refusal comes before any truncation.
    QFile kept(dir_->filePath("read-only.txt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

// The same open without the flag is expected to fail with 5 in the "folder without backup
// semantics" row. The last-write test depends on this flag to get a handle on a folder.
void tst_win32_file::backup_semantics_open_folders()
{
    const HANDLE folder = open_for_writing(dir_->path(), OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    QVERIFY(folder != INVALID_HANDLE_VALUE);
    QVERIFY(CloseHandle(folder));
}

// The space is allocated, not a hole: a full disk fails here, before the first write.
// A second writer without sharing is refused, and does not cut the file, until the first closes.
void tst_win32_file::no_sharing_holds_the_file_alone()
{
    const QString path = dir_->filePath("held.txt");
    write_file(path, "kept");
    const HANDLE first = open_for_writing(path, OPEN_EXISTING);
    QVERIFY(first != INVALID_HANDLE_VALUE);
    // Both handles belong to one process, so the exclusion has to work between two opens and not
    // just between processes; classic fcntl record locks, which a process owns as a whole, would
    // let this through. The size of 4 checked below is the length of "kept".
    QCOMPARE(open_for_writing(path, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    QCOMPARE(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    QCOMPARE(QFileInfo(path).size(), 4);
    QVERIFY(CloseHandle(first));
    // The very call that was refused now succeeds and cuts the file to 0 bytes, which shows that
    // the open handle was the reason for the refusal.
    const HANDLE second = open_for_writing(path, CREATE_ALWAYS);
    QVERIFY(second != INVALID_HANDLE_VALUE);
    QVERIFY(CloseHandle(second));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void tst_win32_file::attributes_of_entries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("attributes");
    QTest::addColumn<uint>("code"); // the last error when there are none
    QTest::newRow("file") << "file.txt" << uint(FILE_ATTRIBUTE_NORMAL) << 0u;
    QTest::newRow("read-only file") << "read-only.txt" << uint(FILE_ATTRIBUTE_READONLY) << 0u;
    QTest::newRow("folder") << "folder" << uint(FILE_ATTRIBUTE_DIRECTORY) << 0u;
    // The link leads to a folder, yet the directory attribute is not expected: the entry itself is
    // described, without following it.
    QTest::newRow("link") << "link" << uint(FILE_ATTRIBUTE_REPARSE_POINT) << 0u;
    QTest::newRow("missing") << "missing.txt" << uint(INVALID_FILE_ATTRIBUTES) << 2u;
    QTest::newRow("below a file") << "file.txt/x" << uint(INVALID_FILE_ATTRIBUTES) << 3u;
}

void tst_win32_file::attributes_of_entries()
{
    QFETCH(QString, name);
    QFETCH(uint, attributes);
    QFETCH(uint, code);
    write_file(dir_->filePath("file.txt"), "x");
    write_file(dir_->filePath("read-only.txt"), "x");
    QVERIFY(QFile::setPermissions(dir_->filePath("read-only.txt"), QFile::ReadOwner));
    QVERIFY(QDir(dir_->path()).mkdir("folder"));
    QVERIFY(QFile::link(dir_->filePath("folder"), dir_->filePath("link")));
    // The rows that succeed expect code 0, so a successful call must leave this cleared value as
    // it is.
    SetLastError(0);
    QCOMPARE(GetFileAttributesW(wide(dir_->filePath(name))), DWORD(attributes));
    QCOMPARE(GetLastError(), DWORD(code));
}

void tst_win32_file::move_replaces_the_name_data()
{
    QTest::addColumn<QString>("target"); // what is at the new name before
    QTest::addColumn<uint>("code");      // 0: moved
    QTest::newRow("nothing") << "" << 0u;
    QTest::newRow("a hard link of a file elsewhere") << "hard link" << 0u;
    QTest::newRow("a link") << "link" << 0u;
    // POSIX rename() goes by the permissions of the containing folder and would replace a
    // read-only file, so MoveFileExW has to look at the target itself to refuse with 5.
    QTest::newRow("a read-only file") << "read-only" << 5u;
    QTest::newRow("a folder") << "folder" << 5u;
}

// The name gets the moved file; what the name led to before keeps its content.
void tst_win32_file::move_replaces_the_name()
{
    QFETCH(QString, target);
    QFETCH(uint, code);
    const QString from = dir_->filePath("new.txt"), to = dir_->filePath("name");
    const QString elsewhere = dir_->filePath("elsewhere.txt");
    write_file(from, "new");
    write_file(elsewhere, "kept");
    if (target == "hard link") {
        // Both names now share one inode. Had the move copied bytes into the existing target,
        // elsewhere.txt would change too, and the last check of this test would catch it.
        QCOMPARE(link(QFile::encodeName(elsewhere).constData(), QFile::encodeName(to).constData()), 0);
    } else if (target == "link") {
        QVERIFY(QFile::link(elsewhere, to));
    } else if (target == "read-only") {
        write_file(to, "kept");
        QVERIFY(QFile::setPermissions(to, QFile::ReadOwner));
    } else if (target == "folder") {
        QVERIFY(QDir(dir_->path()).mkdir("name"));
    }

    const BOOL moved = MoveFileExW(wide(from), wide(to), MOVEFILE_REPLACE_EXISTING);
    QCOMPARE(moved, code == 0 ? TRUE : FALSE);
    if (code != 0) {
        QCOMPARE(GetLastError(), DWORD(code));
        // A refused move must not lose the source.
        QVERIFY(QFileInfo::exists(from));
    } else {
        QVERIFY(!QFileInfo::exists(from));
        // The link itself must be gone from the name. Reading the content alone would not show
        // this, since opening a link reads the file it leads to.
        QVERIFY(!QFileInfo(to).isSymLink());
        QFile file(to);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new"));
    }
    QFile kept(elsewhere);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

void tst_win32_file::end_of_file_reserves_the_exact_length()
{
    const QString path = dir_->filePath("reserved.bin");
    write_file(path, QByteArray(3 << 20, 'x'));
    const HANDLE file = open_for_writing(path, TRUNCATE_EXISTING);
    QVERIFY(file != INVALID_HANDLE_VALUE);
    // The odd 5 bytes make 1048581, so a length rounded to whole blocks or pages would fail the
    // comparison with st_size.
    constexpr LONG length = (1 << 20) + 5;
    QCOMPARE(SetFilePointer(file, length, nullptr, FILE_BEGIN), DWORD(length));
    QVERIFY(SetEndOfFile(file));
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_size, off_t(length));
    // st_blocks counts units of 512 bytes, so 1048581 bytes need at least 2049 of them. A file
    // merely extended by ftruncate() would have the right st_size but hardly any blocks.
    QVERIFY2(st.st_blocks * 512 >= length, qPrintable(QString::number(st.st_blocks)));

    // A longer file is cut to the length.
    QCOMPARE(SetFilePointer(file, 10, nullptr, FILE_BEGIN), DWORD(10));
    QVERIFY(SetEndOfFile(file));
    QVERIFY(CloseHandle(file));
    QCOMPARE(QFileInfo(path).size(), 10);
}

// A position whose low half is 0xFFFFFFFF gives INVALID_SET_FILE_POINTER, told apart from a
// failure by the last error.
void tst_win32_file::file_pointer_at_all_ones_is_a_success()
{
    const HANDLE file = open_for_writing(dir_->filePath("far.bin"), CREATE_ALWAYS);
    QVERIFY(file != INVALID_HANDLE_VALUE);
    // A stale error is planted so that the success below has to reset it; otherwise a caller could
    // not tell this return value from a failure.
    SetLastError(ERROR_DISK_FULL);
    LONG high = 1;
    // With a high half given, the low half counts as unsigned bits: 1 and 0xFFFFFFFF combine to
    // 0x1FFFFFFFF. The lseek() by 0 below reads the descriptor's real position without moving it.
    QCOMPARE(SetFilePointer(file, static_cast<LONG>(0xFFFFFFFF), &high, FILE_BEGIN),
             INVALID_SET_FILE_POINTER);
    QCOMPARE(GetLastError(), DWORD(ERROR_SUCCESS));
    QCOMPARE(high, LONG(1));
    QCOMPARE(lseek(fd_from_handle(file), 0, SEEK_CUR), off_t(0x1FFFFFFFF));

    // Without a high half the same 32 bits are a signed distance, here -1, which lies before the
    // start of the file. The return value equals that of the success above; only the last error
    // differs.
    QCOMPARE(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    QCOMPARE(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    QVERIFY(CloseHandle(file));
}

void tst_win32_file::system_time_converts_data()
{
    QTest::addColumn<QDateTime>("utc");
    QTest::addColumn<bool>("converts");
    // These are the SYSTEMTIME members in order, without the day of the week. Rows that must not
    // convert leave utc null, as the test returns before using it.
    QTest::addColumn<QList<int>>("fields"); // year, month, day, hour, minute, second, ms

    const auto at = [](int y, int mo, int d, int h, int mi, int s, int ms) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
    };
    QTest::newRow("start of the count") << at(1601, 1, 1, 0, 0, 0, 0) << true
                                        << QList<int>{1601, 1, 1, 0, 0, 0, 0};
    QTest::newRow("with milliseconds") << at(2010, 5, 17, 10, 20, 30, 250) << true
                                       << QList<int>{2010, 5, 17, 10, 20, 30, 250};
    QTest::newRow("leap day") << at(2000, 2, 29, 23, 59, 59, 999) << true
                              << QList<int>{2000, 2, 29, 23, 59, 59, 999};
    QTest::newRow("29 February of a common year") << QDateTime() << false
                                                  << QList<int>{2001, 2, 29, 0, 0, 0, 0};
    QTest::newRow("month 13") << QDateTime() << false << QList<int>{2001, 13, 1, 0, 0, 0, 0};
    QTest::newRow("second 60") << QDateTime() << false << QList<int>{2001, 1, 1, 0, 0, 60, 0};
    // One day before the count starts, where the number of ticks would be negative.
    QTest::newRow("before 1601") << QDateTime() << false << QList<int>{1600, 12, 31, 0, 0, 0, 0};
}

// The count is checked against Qt's own calendar arithmetic.
void tst_win32_file::system_time_converts()
{
    QFETCH(QDateTime, utc);
    QFETCH(bool, converts);
    QFETCH(QList<int>, fields);
    // The day of the week is passed as 0 in every row, although 17 May 2010 was a Monday, so the
    // conversion must not depend on it.
    const SYSTEMTIME t{WORD(fields[0]), WORD(fields[1]), 0, WORD(fields[2]), WORD(fields[3]),
                       WORD(fields[4]), WORD(fields[5]), WORD(fields[6])};
    // Starting from a nonzero value exposes a conversion that reports success without writing,
    // above all in the row for 1601, whose right answer is 0.
    FILETIME result{1, 1};
    QCOMPARE(bool(SystemTimeToFileTime(&t, &result)), converts);
    if (!converts) {
        QCOMPARE(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
        return;
    }
    const QDateTime origin(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    // A tick is 100 ns, so a millisecond holds 10000. The 2010 row gives 12918565230250 ms, hence
    // 129185652302500000 ticks.
    QCOMPARE(ticks_of(result), std::uint64_t(origin.msecsTo(utc)) * 10000);
}

void tst_win32_file::file_time_sets_only_the_last_write_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("file") << false;
    QTest::newRow("folder") << true;
}

void tst_win32_file::file_time_sets_only_the_last_write()
{
    QFETCH(bool, folder);
    const QString path = dir_->filePath("target");
    if (folder)
        QVERIFY(QDir(dir_->path()).mkdir("target"));
    else
        write_file(path, "x");
    const QByteArray native = QFile::encodeName(path);
    // Entry 0 is the access time and entry 1 the modification time. The 5 ns are finer than a
    // FILETIME tick, so an access time that was read and written back through one would lose them
    // and fail the last check.
    const timespec access_before[2] = {{1000000000, 5}, {1000000000, 5}};
    QCOMPARE(utimensat(AT_FDCWD, native.constData(), access_before, 0), 0);

    const HANDLE handle = open_for_writing(path, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    QVERIFY(handle != INVALID_HANDLE_VALUE);
    // 2010-05-17 10:20:30.25 UTC.
    const FILETIME written = file_time((1274091630ull + 11644473600ull) * 10000000 + 2500000);
    QVERIFY(SetFileTime(handle, nullptr, nullptr, &written));
    // The second argument is the creation time, which is refused rather than silently ignored.
    QVERIFY(!SetFileTime(handle, &written, nullptr, nullptr));
    QCOMPARE(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    QVERIFY(CloseHandle(handle));

    struct stat st;
    QCOMPARE(stat(native.constData(), &st), 0);
    // Taking off the 11644473600 seconds between 1601 and 1970 leaves the Unix time, and the
    // remaining 2500000 ticks of 100 ns are 250000000 ns.
    QCOMPARE(st.st_mtim.tv_sec, time_t(1274091630));
    QCOMPARE(st.st_mtim.tv_nsec, 250000000L);
    QCOMPARE(st.st_atim.tv_sec, time_t(1000000000));
    QCOMPARE(st.st_atim.tv_nsec, 5L);
}

QTEST_GUILESS_MAIN(tst_win32_file)
#include "tst_win32_file.moc"
