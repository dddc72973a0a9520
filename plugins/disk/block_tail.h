// The bytes of a block from an offset on, as a block of its own. It clamps at its end and
// refuses offsets past it.
#pragma once

#include <qv/item.h>

#include <string>

class block_tail final : public qv::rwb {
public:
    // start must not lie past the end of block.
    block_tail(qv::destroyable_ptr<qv::rwb> block, unsigned long long start)
        : block_(std::move(block)), start_(start), size_(block_->size() - start),
          name_(block_->name())
    {
    }

    const char* name() override { return name_.c_str(); }
    void prepare(int mode) override { block_->prepare(mode); }
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        if (offset > size_ || count > size_ - offset)
            return false;
        return block_->read(start_ + offset, buffer, count);
    }
    unsigned long long size() override { return size_; }
    void destroy() override { delete this; }

private:
    ~block_tail() = default;

    qv::destroyable_ptr<qv::rwb> block_;
    unsigned long long start_;
    unsigned long long size_;
    std::string name_;
};
