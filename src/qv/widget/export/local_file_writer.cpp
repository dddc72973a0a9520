#include "qv/widget/export/local_file_writer.h"

#include "diagnostics/errors.h"
#include "platform/win32_file.h"
#include "platform/win32_time.h"
#include "qv/widget/export/partial_file.h"
#include "qv/widget/rows/timestamps.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t largest_size = 0x7FFFFFFFFFFFFFFF;
// Reserving a length costs a small file most of its export time (the file system allocates at
// once instead of when it writes back), a large one next to nothing.
constexpr std::uint64_t reserved_from = 0x100000; // 1 MiB

const char* const write_failed = "export_file_win32: writing to file failed";

// A write that the system refused, with its reason (a full disk, say) for the user.
error_win32 write_failure()
{
    return error_win32(GetLastError(), QString::fromLatin1(write_failed));
}

LPCWSTR wide(const QString& path)
{
    return reinterpret_cast<LPCWSTR>(path.utf16());
}

// Paths go to the file API in UTF-16, as an NT-family system takes them; the 8-bit variant of
// the older family is not provided, so on such a system nothing opens. A link in the place of
// the file is not followed: it could lead out of the folder being written.
HANDLE open_path(const QString& path, DWORD share, DWORD disposition, DWORD flags)
{
    if (GetVersion() >= 0x80000000) {
        SetLastError(ERROR_OLD_WIN_VERSION);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(wide(path), GENERIC_WRITE, share, nullptr, disposition,
                       flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The file being written, under a partial file's name in the target's folder: closed on every
// way out, and removed unless it was given the target's name. Whatever was at the target stays
// as it was until then.
class file_being_written {
public:
    explicit file_being_written(const QString& target)
        : target_(target), partial_(create_partial_file(QFileInfo(target).path()))
    {
    }
    ~file_being_written()
    {
        if (partial_.handle != INVALID_HANDLE_VALUE)
            CloseHandle(partial_.handle);
        if (!named_)
            DeleteFileW(wide(partial_.path));
    }
    file_being_written(const file_being_written&) = delete;
    file_being_written& operator=(const file_being_written&) = delete;

    HANDLE handle() const { return partial_.handle; }

    // A close that reports a failure of the writes (a network file system may report them only
    // now) fails the file like a failed write. The rename replaces the name, never the file that
    // was there: a hard link's other names keep what they held.
    void finish()
    {
        const BOOL closed = CloseHandle(std::exchange(partial_.handle, INVALID_HANDLE_VALUE));
        if (!closed)
            throw write_failure();
        if (!MoveFileExW(wide(partial_.path), wide(target_), MOVEFILE_REPLACE_EXISTING))
            throw error_win32(GetLastError());
        named_ = true;
    }

private:
    QString target_;
    partial_file partial_;
    bool named_ = false;
};

// What is at the target must be a file that may be replaced, or nothing: a link is not
// followed (it could lead out of the folder being written), a folder or a read-only file is
// refused. Checked before anything is read, so that such a target fails at once. True when
// there is a file to replace.
bool check_replaceable(const QString& target)
{
    const DWORD attributes = GetFileAttributesW(wide(target));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            throw error_win32(GetLastError());
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        throw error_win32(ERROR_CANT_RESOLVE_FILENAME);
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        throw error_win32(ERROR_ACCESS_DENIED);
    return true;
}

void reserve_length(HANDLE file, std::uint64_t size)
{
    LONG high = static_cast<LONG>(size >> 32);
    // A length whose low half is all ones gives INVALID_SET_FILE_POINTER on success too.
    if (SetFilePointer(file, static_cast<LONG>(size & 0xFFFFFFFF), &high, FILE_BEGIN)
            == INVALID_SET_FILE_POINTER
        && GetLastError() != ERROR_SUCCESS)
        throw error_win32(GetLastError());
    if (!SetEndOfFile(file))
        throw error_win32(GetLastError());
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0)
        throw error_win32(GetLastError());
}

void copy_pieces(qv::rwb& block, HANDLE file, std::uint64_t size, const written_observer& observer,
                 const cancel_token* cancel)
{
    std::vector<char> buffer(std::min(size, export_chunk_size)); // zero-filled
    block.prepare(1);
    for (std::uint64_t offset = 0; offset < size;) {
        if (cancel && cancel->is_cancelled())
            throw cancelled();
        const auto count = static_cast<DWORD>(std::min(size - offset, export_chunk_size));
        if (!block.read(offset, buffer.data(), count))
            throw std::runtime_error("export_file_win32: reading from rwb failed");
        DWORD written = 0;
        if (!WriteFile(file, buffer.data(), count, &written, nullptr))
            throw write_failure();
        if (written != count)
            throw std::runtime_error(write_failed);
        offset += count;
        if (observer)
            observer(offset, size);
    }
}

SYSTEMTIME system_time(const QDateTime& utc)
{
    const QDate date = utc.date();
    const QTime time = utc.time();
    return {static_cast<WORD>(date.year()), static_cast<WORD>(date.month()),
            static_cast<WORD>(date.dayOfWeek()), static_cast<WORD>(date.day()),
            static_cast<WORD>(time.hour()), static_cast<WORD>(time.minute()),
            static_cast<WORD>(time.second()), static_cast<WORD>(time.msec())};
}

// The item's time, or an invalid one when it has none or names no real instant.
QDateTime modified_utc(qv::item& item)
{
    const char* text = item.modified();
    return text ? parse_rfc3339(text).toUTC() : QDateTime();
}

void set_last_write(HANDLE handle, const QDateTime& utc)
{
    const SYSTEMTIME time = system_time(utc);
    FILETIME last_write;
    if (SystemTimeToFileTime(&time, &last_write))
        SetFileTime(handle, nullptr, nullptr, &last_write);
}

} // namespace

void export_file_win32(qv::rwb* block, const QString& path, const written_observer& observer,
                       qv::item* time_of, const cancel_token* cancel)
{
    // Read first: a malformed time fails the file before anything is replaced.
    const QDateTime time = time_of ? modified_utc(*time_of) : QDateTime();
    const std::uint64_t size = block->size();
    if (size == qv::no_size || size > largest_size)
        throw std::runtime_error("bad rwb size");
    if (GetVersion() >= 0x80000000)
        throw error_win32(ERROR_OLD_WIN_VERSION);
    const bool replaces = check_replaceable(path);
    file_being_written file(path);
    if (size >= reserved_from)
        reserve_length(file.handle(), size);
    copy_pieces(*block, file.handle(), size, observer, cancel);
    // Set on the handle that wrote the file: opening it again for the time costs as much as a
    // small file's whole write.
    if (time.isValid())
        set_last_write(file.handle(), time);
    // On the device before it takes the name: a power cut must not cost the file that was there,
    // nor leave a large file short under its name. Small new files are not waited for (a folder
    // of thousands would take many times as long).
    if ((replaces || size >= reserved_from) && !FlushFileBuffers(file.handle()))
        throw write_failure();
    file.finish();
}

void set_modified_time(const QString& path, qv::item& item)
{
    const QDateTime time = modified_utc(item);
    if (!time.isValid())
        return;
    // Backup semantics open folders too.
    const HANDLE handle = open_path(path, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    set_last_write(handle, time);
    CloseHandle(handle);
}
