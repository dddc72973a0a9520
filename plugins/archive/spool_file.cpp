/*
 * Keeps data in a temporary file reached only through its descriptor: create opens and unlinks it,
 * write and read address it by offset, and closing it frees the space. create must succeed before
 * the other two are used.
 */
#include "spool_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

spool_file::~spool_file()
{
    if (fd_ >= 0)
        close(fd_);
}

bool spool_file::create(std::string& why)
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/qv-archive-XXXXXX";
    fd_ = mkostemp(path.data(), O_CLOEXEC);
    if (fd_ < 0) {
        why = "cannot make a temporary file in " + path + ": " + std::strerror(errno);
        return false;
    }
    // The open descriptor keeps the data alive without a name, so from here on nothing is left in
    // the folder even if the process is killed.
    unlink(path.c_str());
    return true;
}

namespace {

// Repeats pread or pwrite until count bytes have moved; false on an error or at the end of the
// file.
template <class Io, class Bytes>
bool transfer_all(Io io, int fd, Bytes* bytes, unsigned int count, unsigned long long offset)
{
    while (count > 0) {
        // One call may move fewer bytes than asked: 10 of 30 leaves 20 to go, starting 10 further
        // on.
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

bool spool_file::write(unsigned long long offset, const void* buffer, unsigned int count)
{
    return transfer_all(::pwrite, fd_, static_cast<const char*>(buffer), count, offset);
}

bool spool_file::read(unsigned long long offset, void* buffer, unsigned int count) const
{
    return transfer_all(::pread, fd_, static_cast<char*>(buffer), count, offset);
}
