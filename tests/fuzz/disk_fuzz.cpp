// libFuzzer target of the disk image plug-in: the input is an image (in two segments); it is
// opened, walked and read from memory as the explorer would, and asked what lies at a few of its
// positions, with bounds on depth and breadth so that a deep or wide (but valid) tree cannot pass
// for a hang.
#include "disk_open.h"
#include "../plugin_stubs.h"

#include <qv/item.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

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
    const std::uint8_t* data_;
    std::size_t size_;
    const char* name_;
};

// The input as a split image of two segments, "fuzz.001" and "fuzz.002", so that reads also
// cross from one segment into the next.
class memory_info final : public qv::open_info {
public:
    memory_info(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    qv::enumerator<qv::rwb>* rwbs() override
    {
        return new one_block(new memory_rwb(data_, size_ / 2, "fuzz.001"));
    }
    qv::enumerator<qv::rwb>* find_rwbs(qv::find_key key) override
    {
        if (std::string(key) != "fuzz.002")
            return nullptr;
        return new one_block(new memory_rwb(data_ + size_ / 2, size_ - size_ / 2, "fuzz.002"));
    }
    void reserved() override {}
    qv::item_flags flags() override { return 0; }
    void destroy() override { destroyed = true; }

    bool destroyed = false;

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

struct budget {
    int items = 400;
};

// Ends the walk of a file system that locate makes after as many entries as the listing may
// read.
class bounded_progress final : public qv::progress {
public:
    bool step(unsigned long long, unsigned long long) override { return steps_-- > 0; }

private:
    int steps_ = 1000;
};

// Asks what lies at the start of the item's first extent and at the start of the image.
void locate_around(qv::item& item, unsigned int space, unsigned long long first)
{
    for (const unsigned long long offset : {first, 0ull}) {
        bounded_progress progress;
        qv::place_kind kind = qv::place_unknown;
        item.locate(space, offset, &progress, &kind);
    }
}

void read_block(qv::rwb& block)
{
    const unsigned long long size = block.size();
    if (size == qv::no_size)
        return;
    std::vector<char> buffer(4096);
    const unsigned long long head = std::min<unsigned long long>(size, buffer.size());
    block.read(0, buffer.data(), static_cast<unsigned int>(head));
    if (size > head)
        block.read(size - head, buffer.data(), static_cast<unsigned int>(head));
    block.read(size, buffer.data(), 1);
    block.name();
}

void walk(qv::enumerator<qv::item>* items, int depth, budget& left);

void visit(qv::item& item, int depth, budget& left)
{
    item.name();
    item.size();
    item.modified();
    item.flags();
    item.path_pattern();
    qv::delete_destroyable()(item.icon());
    if (qv::extents* extents = item.extents()) {
        for (unsigned long long i = 0; i < extents->count(); ++i) {
            unsigned int key, aux;
            unsigned long long first, second;
            extents->get(i, &key, &aux, &first, &second);
            if (i == 0 && depth == 0)
                locate_around(item, key, first);
        }
        extents->destroy();
    }
    if (qv::enumerator<qv::rwb>* blocks = item.rwbs()) {
        while (qv::rwb* block = blocks->next()) {
            read_block(*block);
            block->destroy();
        }
        blocks->destroy();
    }
    qv::delete_destroyable()(item.find("x"));
    if (item.is_folder() && depth < 8)
        walk(item.children(), depth + 1, left);
}

void walk(qv::enumerator<qv::item>* items, int depth, budget& left)
{
    if (!items)
        return;
    while (left.items-- > 0) {
        qv::item* item = items->next();
        if (!item)
            break;
        visit(*item, depth, left);
        item->destroy();
    }
    items->destroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    memory_info info(data, size);
    quiet_callbacks callbacks;
    budget left;
    walk(open_disk(&info, &callbacks), 0, left);
    return 0;
}
