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
    unlink(path.c_str());
    return true;
}

bool spool_file::write(unsigned long long offset, const void* buffer, unsigned int count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        const ssize_t done = pwrite(fd_, bytes, count, static_cast<off_t>(offset));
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

bool spool_file::read(unsigned long long offset, void* buffer, unsigned int count) const
{
    auto* bytes = static_cast<char*>(buffer);
    while (count > 0) {
        const ssize_t done = pread(fd_, bytes, count, static_cast<off_t>(offset));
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
