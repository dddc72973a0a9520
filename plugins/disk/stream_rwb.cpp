#include "stream_rwb.h"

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
    while (count > 0) {
        const ssize_t n = tsk_fs_attr_read(attr_, static_cast<TSK_OFF_T>(offset), bytes, count,
                                           TSK_FS_FILE_READ_FLAG_NONE);
        if (n <= 0) {
            fs_->image().trace_tsk_error("cannot read " + name_);
            return false;
        }
        bytes += n;
        offset += static_cast<unsigned long long>(n);
        count -= static_cast<unsigned int>(n);
    }
    return true;
}

unsigned long long stream_rwb::size()
{
    return attr_->size < 0 ? qv::no_size : static_cast<unsigned long long>(attr_->size);
}
