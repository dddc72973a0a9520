// A window of an image's bytes as a readable block: a partition without a file system that we
// read, or unallocated space. It clamps at its end and refuses offsets past it.
#pragma once

#include "tsk_image.h"

#include <qv/item.h>

#include <memory>
#include <string>

class range_rwb final : public qv::rwb {
public:
    range_rwb(std::shared_ptr<tsk_image> image, unsigned long long start,
              unsigned long long length, std::string name)
        : image_(std::move(image)), start_(start), length_(length), name_(std::move(name))
    {
    }

    const char* name() override { return name_.c_str(); }
    void prepare(int) override {}
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        if (offset > length_ || count > length_ - offset)
            return false;
        return image_->read(start_ + offset, static_cast<char*>(buffer), count);
    }
    unsigned long long size() override { return length_; }
    void destroy() override { delete this; }

private:
    ~range_rwb() = default;

    std::shared_ptr<tsk_image> image_;
    unsigned long long start_;
    unsigned long long length_;
    std::string name_;
};
