/*
 * Keeps bytes in a temporary file that has no name in its folder, for reads and writes at chosen
 * offsets. create() must come first: it sets the folder, the size and the next check that write()
 * relies on. Both look at the free room through has_room_for().
 */
#include "spool_file.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned long long max_kept_free = 1ull << 30;
// How often a filling spool looks at the room again.
constexpr unsigned long long check_every = 256ull << 20;

// Repeats pread or pwrite until count bytes have moved; false on an error or at the end of the
// file.
template <class Io, class Bytes>
bool transfer_all(Io io, int fd, Bytes* bytes, unsigned int count, unsigned long long offset)
{
    while (count > 0) {
        const ssize_t done = io(fd, bytes, count, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        offset += static_cast<unsigned long long>(done);
        count -= static_cast<unsigned int>(done);
    }
    return true;
}

} // namespace

spool_file::~spool_file()
{
    if (fd_ >= 0)
        close(fd_);
}

std::string spool_file::folder()
{
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return folder && *folder ? folder : "/tmp";
}

bool spool_file::create(unsigned long long size, std::string& why)
{
    folder_ = folder();
    size_ = size;
    if (size > max_bytes) {
        why = "it is larger than " + std::to_string(max_bytes) + " bytes, the most that is copied";
        return false;
    }
    if (!has_room_for(size, why))
        return false;
    std::string path = folder_ + "/qv-archive-XXXXXX";
    fd_ = mkostemp(path.data(), O_CLOEXEC);
    if (fd_ < 0) {
        why = "cannot make a temporary file in " + folder_ + ": " + std::strerror(errno);
        return false;
    }
    // The open descriptor keeps the data alive without a name, and the space is freed once the
    // last descriptor on it is closed.
    unlink(path.c_str());
    next_check_ = check_every;
    return true;
}

bool spool_file::write(unsigned long long offset, const void* buffer, unsigned int count,
                       std::string& why)
{
    // Only what is still to be written needs room. With pieces of 1 MiB written in order, the
    // checks fall at 256 MiB, 512 MiB and so on. The subtraction is unsigned, so offset must not
    // pass size_.
    if (offset >= next_check_) {
        if (!has_room_for(size_ - offset, why))
            return false;
        next_check_ = offset + check_every;
    }
    if (transfer_all(::pwrite, fd_, static_cast<const char*>(buffer), count, offset))
        return true;
    why = "cannot write the temporary file in " + folder_ + ": " + std::strerror(errno);
    return false;
}

bool spool_file::read(unsigned long long offset, void* buffer, unsigned int count) const
{
    return transfer_all(::pread, fd_, static_cast<char*>(buffer), count, offset);
}

bool spool_file::has_room_for(unsigned long long bytes, std::string& why) const
{
    struct statvfs fs {};
    if (statvfs(folder_.c_str(), &fs) != 0) {
        why = "cannot tell the free space in " + folder_ + ": " + std::strerror(errno);
        return false;
    }
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize.
    const unsigned long long free = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    const unsigned long long total = static_cast<unsigned long long>(fs.f_blocks) * fs.f_frsize;
    // A file system of 5 GiB keeps 512 MiB free; one of 100 GiB keeps 1 GiB rather than 10.
    const unsigned long long kept = std::min(total / 10, max_kept_free);
    // The first test guards the unsigned subtraction, which would wrap when less than kept is
    // free.
    if (free > kept && bytes <= free - kept)
        return true;
    why = "it is too large for the temporary folder " + folder_ + ": " + std::to_string(bytes) +
          " bytes to copy, " + std::to_string(free) + " free, of which " + std::to_string(kept) +
          " are kept for the system";
    return false;
}
