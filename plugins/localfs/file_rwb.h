// The content of a local file as a readable block.
#pragma once

#include "parent_folder.h"

#include <qv/item.h>

#include <memory>
#include <string>

class file_rwb final : public qv::rwb {
public:
    // The file called name in folder. Nothing is opened before the first read.
    file_rwb(std::shared_ptr<const parent_folder> folder, std::string name);

    // The file's name, escaped as the item gives it.
    const char* name() override;
    void prepare(int mode) override;
    // Random access with pread. False, with a trace, when the file cannot be opened or read, or
    // when it ends before offset + count.
    bool read(unsigned long long offset, void* buffer, unsigned int count) override;
    // The file's current size; qv::no_size when it is gone or no longer a regular file.
    unsigned long long size() override;
    // Closes the file.
    void destroy() override;

private:
    ~file_rwb() = default;

    bool ensure_open();
    std::string path() const;

    std::shared_ptr<const parent_folder> folder_;
    std::string name_; // its bytes, as the file system holds them
    std::string shown_name_;
    int fd_ = -1;
};
