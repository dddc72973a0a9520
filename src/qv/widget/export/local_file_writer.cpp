/*
 * Writes files and links into an open target folder and gives files, links and folders their
 * recorded times. write_save_file fills a save file through its handle and returns it without
 * giving it its final name, which is left to the caller. write_link puts a link in place at once,
 * and finish_folder is for a folder whose contents are complete. Failures of the system calls that
 * are checked become exceptions carrying the translated errno.
 */
#include "qv/widget/export/local_file_writer.h"

#include "diagnostics/errors.h"
#include "platform/win32_error.h"
#include "qv/widget/export/partial_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t largest_size = 0x7FFFFFFFFFFFFFFF;
// write(2) gets at most this much at once: a larger piece costs the kernel more to place in the
// page cache.
constexpr std::size_t write_piece = 0x100000; // 1 MiB

const char* const write_failed = "export_file_win32: writing to file failed";

[[noreturn]] void fail(int error, const QString& context,
                       failure_kind kind = failure_kind::unknown)
{
    throw error_win32(win32_error_from_errno(error), context, kind);
}

void reserve_length(int handle, std::uint64_t size)
{
    // posix_fallocate returns its error and does not set errno. A file system without support for
    // it is accepted, since the writes extend the file anyway; a full disk is reported here,
    // before any copying.
    const int error = posix_fallocate(handle, 0, static_cast<off_t>(size));
    if (error != 0 && error != EOPNOTSUPP)
        fail(error, QString());
}

void write_all(int handle, const char* data, std::size_t count)
{
    // write may take less than it was offered, so the loop advances by what was really written. A
    // piece of 2.5 MiB needs at least three calls: 1, 1 and 0.5 MiB. An interrupted call is
    // repeated, and a result of 0 is reported as a full disk because errno says nothing then.
    while (count > 0) {
        const ssize_t written = write(handle, data, std::min(count, write_piece));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(written < 0 ? errno : ENOSPC, QString::fromLatin1(write_failed),
                 failure_kind::target_unwritable);
        data += written;
        count -= static_cast<std::size_t>(written);
    }
}

// Without a hasher one buffer serves every piece; with one, each piece is read into a buffer
// of its own that the digests share while the next piece is read.
void copy_pieces(qv::rwb& block, int handle, std::uint64_t size, const written_observer& observer,
                 const cancel_token* cancel, file_hasher* hasher)
{
    std::vector<char> buffer(hasher ? 0 : std::min(size, export_chunk_size));
    // Begun even for an empty file, whose loop below does not run. The caller calls finish after
    // success; when an exception leaves this function, the next begin drops the partial digests.
    if (hasher)
        hasher->begin(size);
    block.prepare(1);
    for (std::uint64_t offset = 0; offset < size;) {
        if (cancel && cancel->is_cancelled())
            throw cancelled();
        const auto count = static_cast<unsigned int>(std::min(size - offset, export_chunk_size));
        piece_ptr piece = hasher ? hasher->piece() : nullptr;
        char* data = piece ? piece->data() : buffer.data();
        if (!block.read(offset, data, count))
            throw kind_failure(failure_kind::source_unreadable,
                               "export_file_win32: reading from rwb failed");
        if (hasher)
            hasher->add(piece, count);
        // The lanes may be reading the same buffer during this write, which is fine as neither
        // changes it. The local pointer keeps the buffer from being reused until the write has
        // returned.
        write_all(handle, data, count);
        offset += count;
        if (observer)
            observer(offset, size);
    }
}

timespec timespec_of(const std::optional<qv::instant>& at)
{
    if (!at)
        return {0, UTIME_OMIT};
    return {static_cast<time_t>(at->seconds), static_cast<long>(at->nanoseconds)};
}

// Access first, modification second, as utimensat takes them.
struct file_times {
    timespec times[2];
};

file_times times_of(const entry_meta& meta)
{
    return {{timespec_of(meta.accessed), timespec_of(meta.modified)}};
}

} // namespace

std::unique_ptr<save_file> write_save_file(std::shared_ptr<target_folder> folder, qv::rwb& block,
                                           const entry_meta& meta, bool reserve,
                                           const written_observer& observer,
                                           const cancel_token* cancel, file_hasher* hasher)
{
    const std::uint64_t size = block.size();
    if (size == qv::no_size || size > largest_size)
        throw kind_failure(failure_kind::size_unknown, "bad rwb size");
    auto file = std::make_unique<save_file>(std::move(folder));
    if (reserve || size >= reserved_from)
        reserve_length(file->handle(), size);
    copy_pieces(block, file->handle(), size, observer, cancel, hasher);
    if (fchmod(file->handle(), file_permissions(meta)) != 0)
        fail(errno, file->folder().path());
    const file_times times = times_of(meta);
    // Set after the last write, since each write would move the modification time to now.
    futimens(file->handle(), times.times);
    return file;
}

bool write_link(const target_folder& folder, const QByteArray& name, const QByteArray& target,
                const entry_meta& meta, bool replace)
{
    // With replace, the link is made under a partial name and renamed over the old entry, so name
    // leads to either the old entry or the finished link. Without it, symlinkat itself detects a
    // taken name, leaving no gap between a check and the creation.
    const QByteArray made = replace ? create_partial_link(folder, target) : name;
    if (!replace && symlinkat(target.constData(), folder.handle(), name.constData()) != 0) {
        if (errno == EEXIST)
            return false;
        fail(errno, folder.path_of(name));
    }
    const file_times times = times_of(meta);
    // Without AT_SYMLINK_NOFOLLOW the times would go to the file the link points to.
    utimensat(folder.handle(), made.constData(), times.times, AT_SYMLINK_NOFOLLOW);
    if (replace
        && renameat(folder.handle(), made.constData(), folder.handle(), name.constData()) != 0) {
        // Kept before the cleanup, because unlinkat may overwrite errno.
        const int error = errno;
        unlinkat(folder.handle(), made.constData(), 0);
        fail(error, folder.path_of(name));
    }
    return true;
}

// Must come after the last entry is made or renamed inside, since each such change resets the
// folder's modification time. Changing permissions afterwards does not touch that time, and a
// folder that was already there keeps its own.
void finish_folder(const target_folder& folder, const entry_meta& meta, bool made)
{
    const file_times times = times_of(meta);
    futimens(folder.handle(), times.times);
    if (made)
        fchmod(folder.handle(), folder_permissions(meta));
}
