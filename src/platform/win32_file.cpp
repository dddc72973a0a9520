#include "platform/win32_file.h"

#include "platform/win32_handle.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

namespace {

// The most that one write(2) hands the kernel: larger writes make it fill the page cache with
// large folios, which it allocates and prepares more slowly than the pages of 1 MiB writes.
constexpr DWORD write_piece = 1 << 20;

BOOL fail_with_errno()
{
    SetLastError(win32_error_from_errno(errno));
    return FALSE;
}

std::optional<int> open_flags(DWORD access, DWORD disposition, DWORD flags_and_attributes)
{
    int flags = O_CLOEXEC | O_NOCTTY;
    if (flags_and_attributes & FILE_FLAG_OPEN_REPARSE_POINT)
        flags |= O_NOFOLLOW;
    const bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:
        return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
        return flags;
    case OPEN_ALWAYS:
        return flags | O_CREAT;
    case TRUNCATE_EXISTING:
        return flags | O_TRUNC;
    default:
        return std::nullopt;
    }
}

// The read-only attribute of the original platform: a regular file that nobody may write.
bool is_read_only(const struct stat& st)
{
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Before an open that would truncate it, the file is looked at by its path; otherwise the open
// descriptor is (one lookup fewer).
bool is_read_only_path(const QByteArray& path)
{
    struct stat st;
    return stat(path.constData(), &st) == 0 && is_read_only(st);
}

bool is_read_only_fd(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && is_read_only(st);
}

HANDLE refuse_access()
{
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
}

HANDLE fail_and_close(int fd, DWORD code)
{
    close(fd);
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
}

// A file opened for writing without sharing is held by an exclusive lock on the open file.
bool hold_alone(int fd)
{
    int result;
    do
        result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

QByteArray local_path(LPCWSTR name)
{
    // Qt's own file-name encoding, so that this names what QFile looks at.
    return QFile::encodeName(QString::fromUtf16(name));
}

} // namespace

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, void* /*security*/,
                   DWORD disposition, DWORD flags_and_attributes, HANDLE /*template_file*/)
{
    const std::optional<int> flags = open_flags(access, disposition, flags_and_attributes);
    if (!name || !flags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const QByteArray path = local_path(name);
    const bool writes = access & GENERIC_WRITE, truncates = *flags & O_TRUNC;
    const bool alone = writes && share == 0;
    if (writes && truncates && is_read_only_path(path))
        return refuse_access();
    // A file held by another handle must not lose its content to this open: it is cut only
    // once this handle holds it.
    int fd = open(path.constData(), alone ? *flags & ~O_TRUNC : *flags, 0666);
    if (fd < 0 && errno == EISDIR && (flags_and_attributes & FILE_FLAG_BACKUP_SEMANTICS))
        fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (*flags & O_NOFOLLOW));
    if (fd < 0) {
        // A file that would be created is missing only when its folder is.
        SetLastError(errno == ENOENT && (*flags & O_CREAT) ? ERROR_PATH_NOT_FOUND
                                                            : win32_error_from_errno(errno));
        return INVALID_HANDLE_VALUE;
    }
    // A file that O_EXCL has just made is new, whatever the umask made of its permissions.
    if (writes && !truncates && !(*flags & O_EXCL) && is_read_only_fd(fd))
        return fail_and_close(fd, ERROR_ACCESS_DENIED);
    if (alone && !hold_alone(fd))
        return fail_and_close(fd, errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION
                                                       : win32_error_from_errno(errno));
    if (alone && truncates && ftruncate(fd, 0) != 0)
        return fail_and_close(fd, win32_error_from_errno(errno));
    return handle_from_fd(fd);
}

DWORD SetFilePointer(HANDLE file, LONG low, PLONG high, DWORD method)
{
    const std::int64_t distance =
        high ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*high)) << 32)
                                         | static_cast<DWORD>(low))
             : low;
    const int whence = method == FILE_BEGIN     ? SEEK_SET
                       : method == FILE_CURRENT ? SEEK_CUR
                       : method == FILE_END     ? SEEK_END
                                                : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t position = lseek(fd_from_handle(file), distance, whence);
    if (position < 0) {
        fail_with_errno();
        return INVALID_SET_FILE_POINTER;
    }
    const auto moved = static_cast<std::uint64_t>(position);
    if (high) {
        *high = static_cast<LONG>(moved >> 32);
    } else if (moved > 0xFFFFFFFFu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(moved);
}

BOOL SetEndOfFile(HANDLE file)
{
    const int fd = fd_from_handle(file);
    const off_t length = lseek(fd, 0, SEEK_CUR);
    struct stat st;
    if (length < 0 || fstat(fd, &st) != 0)
        return fail_with_errno();
    // ftruncate alone leaves a sparse file that a full disk would fail in the middle of.
    // posix_fallocate returns its error instead of setting errno; it also makes a shorter file
    // that long.
    if (length > 0) {
        int error;
        do
            error = posix_fallocate(fd, 0, length);
        while (error == EINTR);
        if (error != 0) {
            SetLastError(win32_error_from_errno(error));
            return FALSE;
        }
    }
    // posix_fallocate only grows: a longer file is cut to the length.
    if (st.st_size > length && ftruncate(fd, length) != 0)
        return fail_with_errno();
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* overlapped)
{
    if (written)
        *written = 0;
    if (overlapped || !written) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int fd = fd_from_handle(file);
    const auto* bytes = static_cast<const char*>(buffer);
    while (*written < count) {
        const ssize_t n = write(fd, bytes + *written, std::min(count - *written, write_piece));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail_with_errno();
        *written += static_cast<DWORD>(n);
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    return fsync(fd_from_handle(file)) == 0 ? TRUE : fail_with_errno();
}

BOOL CloseHandle(HANDLE handle)
{
    // Linux releases the descriptor even when close is interrupted: no retry.
    if (close(fd_from_handle(handle)) != 0 && errno != EINTR)
        return fail_with_errno();
    return TRUE;
}

DWORD GetVersion()
{
    return (9200u << 16) | (2u << 8) | 6u;
}

DWORD GetFileAttributesW(LPCWSTR name)
{
    struct stat st;
    if (!name || lstat(local_path(name).constData(), &st) != 0) {
        SetLastError(name ? win32_error_from_errno(errno) : ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISLNK(st.st_mode))
        return FILE_ATTRIBUTE_REPARSE_POINT;
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return is_read_only(st) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR new_name, DWORD flags)
{
    if (!existing || !new_name || flags != MOVEFILE_REPLACE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const QByteArray to = local_path(new_name);
    struct stat st;
    if (lstat(to.constData(), &st) == 0 && (is_read_only(st) || S_ISDIR(st.st_mode))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return rename(local_path(existing).constData(), to.constData()) == 0 ? TRUE
                                                                          : fail_with_errno();
}

BOOL DeleteFileW(LPCWSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return unlink(local_path(name).constData()) == 0 ? TRUE : fail_with_errno();
}
