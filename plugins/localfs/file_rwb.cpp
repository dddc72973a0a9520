/*
 * Reads a local file's content at arbitrary offsets through a descriptor that the first read opens
 * and later reads reuse until destroy closes it. Failures to open or read go to the folder's trace
 * and come back as false. Asking for the size never opens the file.
 */
#include "file_rwb.h"

#include <qv/name_escape.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

// shown_name_ is built from the member name_, not from the moved-from parameter, so name_ must
// stay declared before it.
file_rwb::file_rwb(std::shared_ptr<const parent_folder> folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)), shown_name_(qv::escaped_name(name_))
{
}

const char* file_rwb::name()
{
    return shown_name_.c_str();
}

void file_rwb::prepare(int)
{
}

bool file_rwb::read(unsigned long long offset, void* buffer, unsigned int count)
{
    constexpr auto max_offset = static_cast<unsigned long long>(std::numeric_limits<off_t>::max());
    // Testing offset first keeps the subtraction from wrapping. With offset at max_offset - 10, a
    // count of 10 passes and 11 is refused.
    if (offset > max_offset || count > max_offset - offset)
        return false;
    if (!ensure_open())
        return false;
    auto* bytes = static_cast<char*>(buffer);
    unsigned int done = 0;
    // pread may return fewer bytes than asked: if 4096 of 10000 arrive, the next round asks for
    // 5904 at offset + 4096.
    while (done < count) {
        const ssize_t n = pread(fd_, bytes + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            folder_->trace_error("cannot read", path(), errno);
            return false;
        }
        if (n == 0) {
            // Perhaps truncated since its size was taken.
            folder_->trace("cannot read", path(), "the file ends before the requested bytes");
            return false;
        }
        done += static_cast<unsigned int>(n);
    }
    return true;
}

unsigned long long file_rwb::size()
{
    struct stat st;
    // Once open, the descriptor is asked, so the size belongs to the file being read even if its
    // name now leads elsewhere.
    const int result = fd_ >= 0 ? fstat(fd_, &st) : stat(path().c_str(), &st);
    if (result != 0 || !S_ISREG(st.st_mode))
        return qv::no_size;
    return static_cast<unsigned long long>(st.st_size);
}

void file_rwb::destroy()
{
    if (fd_ >= 0)
        close(fd_);
    delete this;
}

bool file_rwb::ensure_open()
{
    if (fd_ >= 0)
        return true;
    // O_NONBLOCK: should the entry have become a pipe since it was listed, open must not wait
    // for a writer. Reads of a regular file ignore the flag.
    const int fd = ::open(path().c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        folder_->trace_error("cannot open", path(), errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        folder_->trace("cannot read", path(), "not a regular file");
        close(fd);
        return false;
    }
    // Stored only after the type check, so a rejected descriptor is never reused and the next read
    // tries again.
    fd_ = fd;
    return true;
}

std::string file_rwb::path() const
{
    return folder_->child_path(name_);
}
