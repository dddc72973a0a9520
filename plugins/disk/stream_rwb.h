// One data stream of a file in a file system as a readable block.
#pragma once

#include "file_system.h"

#include <qv/item.h>

#include <memory>
#include <string>

class stream_rwb final : public qv::rwb {
public:
    // attr belongs to file, which the block keeps open; name is the block's (file) name.
    stream_rwb(std::shared_ptr<file_system> fs, std::shared_ptr<TSK_FS_FILE> file,
               const TSK_FS_ATTR* attr, std::string name);

    const char* name() override { return name_.c_str(); }
    void prepare(int) override {}
    // Through TSK, which reads resident data, sparse runs (as zeros) and compressed NTFS data;
    // past the initialised length, zeros.
    // False, with a trace, past the end or when TSK cannot read the bytes.
    bool read(unsigned long long offset, void* buffer, unsigned int count) override;
    unsigned long long size() override;
    void destroy() override { delete this; }

private:
    ~stream_rwb() = default;

    unsigned long long initialised_size() const;

    std::shared_ptr<file_system> fs_;
    std::shared_ptr<TSK_FS_FILE> file_;
    const TSK_FS_ATTR* attr_;
    std::string name_;
};
