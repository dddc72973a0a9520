#include "archive_walk.h"

#include "open_archive.h"

#include <qv/item.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Bounds the work per input: a header may claim any size.
constexpr unsigned long long max_read_per_entry = 1u << 20;
constexpr int max_items = 10000;

class memory_rwb final : public qv::rwb {
public:
    explicit memory_rwb(const std::string& data) : data_(data) {}
    const char* name() override { return "input.bin"; }
    void prepare(int) override {}
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        if (offset > data_.size() || count > data_.size() - offset)
            return false;
        std::memcpy(buffer, data_.data() + offset, count);
        return true;
    }
    unsigned long long size() override { return data_.size(); }
    void destroy() override { delete this; }

private:
    ~memory_rwb() = default;
    const std::string& data_;
};

class one_block final : public qv::enumerator<qv::rwb> {
public:
    explicit one_block(const std::string& data) : data_(data) {}
    qv::rwb* next() override { return done_ ? nullptr : (done_ = true, new memory_rwb(data_)); }
    void destroy() override { delete this; }

private:
    ~one_block() = default;
    const std::string& data_;
    bool done_ = false;
};

// Held during the open call as the engine holds its own: a destroy() made during the call takes
// effect when the call has returned an enumerator, and the object is freed anyway on a decline.
class memory_info final : public qv::open_info {
public:
    explicit memory_info(const std::string& data) : data_(data) {}
    qv::enumerator<qv::rwb>* rwbs() override { return new one_block(data_); }
    qv::enumerator<qv::rwb>* find_rwbs(qv::find_key) override { return nullptr; }
    void reserved() override {}
    qv::item_flags flags() override { return 0; }
    void destroy() override
    {
        if (held_)
            destroy_requested_ = true;
        else
            delete this;
    }
    // After the open call: accepted tells whether it returned an enumerator.
    void release(bool accepted)
    {
        held_ = false;
        if (!accepted || destroy_requested_)
            delete this;
    }

private:
    ~memory_info() = default;
    const std::string& data_;
    bool held_ = true;
    bool destroy_requested_ = false;
};

class answering_callbacks final : public qv::callbacks {
public:
    explicit answering_callbacks(std::string password) : password_(std::move(password)) {}
    long reserved0() override { return 0; }
    void reserved1() override {}
    void trace(const char* text) override { traces += text; }
    bool ask_password(const char*, const char*, char* buffer, std::size_t size) override
    {
        if (asked_++ > 0 || size == 0)
            return false;
        const std::size_t length = std::min(password_.size(), size - 1);
        std::memcpy(buffer, password_.data(), length);
        buffer[length] = '\0';
        return true;
    }
    qv::enumerator<qv::rwb>* browse(const char*) override { return nullptr; }
    void* reserved5(void* arg) override { return arg; }
    bool ask_ok_cancel(const char*) override { return true; }

    std::string traces;

private:
    std::string password_;
    int asked_ = 0;
};

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

void read_block(qv::rwb& block)
{
    const unsigned long long size = std::min(block.size(), max_read_per_entry);
    std::vector<unsigned char> buffer(64 * 1024);
    for (unsigned long long done = 0; done < size;) {
        const auto count = static_cast<unsigned int>(std::min<unsigned long long>(buffer.size(), size - done));
        if (!block.read(done, buffer.data(), count))
            return;
        done += count;
    }
    if (size > 1)
        block.read(size / 2, buffer.data(), 1);
}

void walk(qv::enumerator<qv::item>& items, int& budget)
{
    while (budget-- > 0) {
        const owned<qv::item> item(items.next());
        if (!item)
            return;
        item->name();
        item->size();
        item->modified();
        item->path_pattern();
        item->flags();
        if (const owned<qv::enumerator<qv::rwb>> blocks(item->rwbs()); blocks) {
            if (const owned<qv::rwb> block(blocks->next()); block)
                read_block(*block);
        }
        if (const owned<qv::enumerator<qv::item>> children(item->children()); children)
            walk(*children, budget);
    }
}

} // namespace

std::string walk_archive(const std::string& data, const std::string& password)
{
    answering_callbacks cb(password);
    auto* info = new memory_info(data);
    qv::enumerator<qv::item>* contents = open_archive(info, &cb);
    info->release(contents != nullptr);
    if (!contents)
        return cb.traces;
    const owned<qv::enumerator<qv::item>> top(contents);
    int budget = max_items;
    walk(*top, budget);
    return cb.traces;
}
