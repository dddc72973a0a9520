/*
 * Serves reads of one TSK attribute. read() checks the bounds, fills the part past the initialised
 * length with zeros itself, and loops over tsk_fs_attr_read() for the rest. It watches the image's
 * count of failed reads, since TSK may report success for bytes the image could not give.
 */
#include "stream_rwb.h"

#include <algorithm>
#include <cstring>

stream_rwb::stream_rwb(std::shared_ptr<file_system> fs, std::shared_ptr<TSK_FS_FILE> file,
                       const TSK_FS_ATTR* attr, std::string name)
    : fs_(std::move(fs)), file_(std::move(file)), attr_(attr), name_(std::move(name))
{
}

bool stream_rwb::read(unsigned long long offset, void* buffer, unsigned int count)
{
    const unsigned long long length = size();
    if (offset > length || count > length - offset)
        return false;
    auto* bytes = static_cast<char*>(buffer);
    // Past its initialised length a non-resident stream reads as zeros; TSK refuses to read
    // there (an NTFS stream such as $BadClus:$Bad has a length but no initialised data).
    const unsigned long long initialised = initialised_size();
    if (offset + count > initialised) {
        // With 1000 initialised bytes, a read of 300 at 900 zeroes 200 bytes from bytes + 100 and
        // leaves count at 100. A read that starts at 1000 or later leaves 0, and the loop is
        // skipped.
        const unsigned long long from = std::max(offset, initialised);
        std::memset(bytes + (from - offset), 0, static_cast<std::size_t>(offset + count - from));
        count = static_cast<unsigned int>(from - offset);
    }
    const unsigned long long failed_before = fs_->image().failed_reads();
    while (count > 0) {
        const ssize_t n = tsk_fs_attr_read(attr_, static_cast<TSK_OFF_T>(offset), bytes, count,
                                           TSK_FS_FILE_READ_FLAG_NONE);
        // 0 counts as a failure too, or the loop would never end.
        if (n <= 0) {
            fs_->image().trace_tsk_error("cannot read " + name_);
            return false;
        }
        if (fs_->image().failed_reads() != failed_before) {
            fs_->image().trace("cannot read " + name_ + ": the image cannot give all of its bytes");
            return false;
        }
        bytes += n;
        offset += static_cast<unsigned long long>(n);
        count -= static_cast<unsigned int>(n);
    }
    return true;
}

unsigned long long stream_rwb::initialised_size() const
{
    // The largest value means no limit, so read() leaves everything to TSK.
    if (!(attr_->flags & TSK_FS_ATTR_NONRES) || attr_->nrd.initsize < 0)
        return ~0ull;
    return static_cast<unsigned long long>(attr_->nrd.initsize);
}

unsigned long long stream_rwb::size()
{
    return attr_->size < 0 ? qv::no_size : static_cast<unsigned long long>(attr_->size);
}
