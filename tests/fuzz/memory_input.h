// A fuzz input as the item being opened: its bytes in one block, or split into two segments that
// are found as siblings by name.
#pragma once

#include "held_info.h"
#include "../plugin_stubs.h"

#include <algorithm>
#include <cstdint>
#include <string>

class memory_rwb final : public qv::rwb {
public:
    memory_rwb(const std::uint8_t* data, std::size_t size, const char* name)
        : data_(data), size_(size), name_(name)
    {
    }
    const char* name() override { return name_; }
    void prepare(int) override {}
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        if (offset > size_ || count > size_ - offset)
            return false;
        std::copy_n(data_ + offset, count, static_cast<std::uint8_t*>(buffer));
        return true;
    }
    unsigned long long size() override { return size_; }
    void destroy() override { delete this; }

private:
    ~memory_rwb() = default;

    const std::uint8_t* data_;
    std::size_t size_;
    const char* name_;
};

// One segment: the block "input.bin". Two: "fuzz.001" with the first half, and "fuzz.002" found
// by that name with the rest.
class memory_info final : public held_info {
public:
    memory_info(const std::uint8_t* data, std::size_t size, bool split)
        : data_(data), size_(size), split_(split)
    {
    }
    qv::enumerator<qv::rwb>* rwbs() override
    {
        if (!split_)
            return new one_block(new memory_rwb(data_, size_, "input.bin"));
        return new one_block(new memory_rwb(data_, size_ / 2, "fuzz.001"));
    }
    qv::enumerator<qv::rwb>* find_rwbs(qv::find_key key) override
    {
        if (!split_ || std::string(key) != "fuzz.002")
            return nullptr;
        return new one_block(new memory_rwb(data_ + size_ / 2, size_ - size_ / 2, "fuzz.002"));
    }
    qv::item_flags flags() override { return 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    bool split_;
};
