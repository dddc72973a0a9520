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

// The archive's bytes and what has been read of them.
struct source {
    const std::string& data;
    const std::string& name;
    unsigned long long bytes_read = 0;
};

class memory_rwb final : public qv::rwb {
public:
    explicit memory_rwb(source& from) : from_(from) {}
    const char* name() override { return from_.name.c_str(); }
    void prepare(int) override {}
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        if (offset > from_.data.size() || count > from_.data.size() - offset)
            return false;
        std::memcpy(buffer, from_.data.data() + offset, count);
        from_.bytes_read += count;
        return true;
    }
    unsigned long long size() override { return from_.data.size(); }
    void destroy() override { delete this; }

private:
    ~memory_rwb() = default;
    source& from_;
};

class one_block final : public qv::enumerator<qv::rwb> {
public:
    explicit one_block(source& from) : from_(from) {}
    qv::rwb* next() override { return done_ ? nullptr : (done_ = true, new memory_rwb(from_)); }
    void destroy() override { delete this; }

private:
    ~one_block() = default;
    source& from_;
    bool done_ = false;
};

// Held during the open call as the engine holds its own: a destroy() made during the call takes
// effect when the call has returned an enumerator, and the object is freed anyway on a decline.
class memory_info final : public qv::open_info {
public:
    explicit memory_info(source& from) : from_(from) {}
    qv::enumerator<qv::rwb>* rwbs() override { return new one_block(from_); }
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
    source& from_;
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
        if (prompts++ > 0 || size == 0)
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
    int prompts = 0;

private:
    std::string password_;
};

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

std::string read_block(qv::rwb& block, bool out_of_order)
{
    const unsigned long long size = std::min(block.size(), max_read_per_entry);
    std::string data;
    std::vector<char> buffer(64 * 1024);
    for (unsigned long long done = 0; done < size;) {
        const auto count = static_cast<unsigned int>(std::min<unsigned long long>(buffer.size(), size - done));
        if (!block.read(done, buffer.data(), count))
            return data + "(read failed)";
        data.append(buffer.data(), count);
        done += count;
    }
    // Once more out of order, as a reader that seeks would.
    if (out_of_order && size > 1 && (!block.read(size / 2, buffer.data(), 1) || buffer[0] != data[size / 2]))
        data += "(read out of order differs)";
    return data;
}

struct walk_state {
    walk_result& result;
    bool out_of_order;
    int budget = max_items;
};

void walk(qv::enumerator<qv::item>& items, const std::string& above, walk_state& state)
{
    while (state.budget-- > 0) {
        const owned<qv::item> item(items.next());
        if (!item)
            return;
        const std::string path = above + item->name() + (item->is_folder() ? "/" : "");
        const unsigned long long size = item->size();
        std::string data = "(no data)";
        item->modified();
        item->path_pattern();
        item->flags();
        if (const owned<qv::enumerator<qv::rwb>> blocks(item->rwbs()); blocks) {
            if (const owned<qv::rwb> block(blocks->next()); block)
                data = read_block(*block, state.out_of_order);
        }
        if (state.result.items.count(path) != 0)
            data += "(shown twice)";
        state.result.items[path] = {size == qv::no_size ? -1 : static_cast<long long>(size), data};
        if (const owned<qv::enumerator<qv::item>> children(item->children()); children)
            walk(*children, path, state);
    }
}

} // namespace

walk_result walk_archive(const std::string& data, const std::string& password,
                         const std::string& name, bool out_of_order)
{
    walk_result result;
    source from{data, name};
    {
        answering_callbacks cb(password);
        auto* info = new memory_info(from);
        qv::enumerator<qv::item>* contents = open_archive(info, &cb);
        info->release(contents != nullptr);
        if (contents) {
            result.opened = true;
            const owned<qv::enumerator<qv::item>> top(contents);
            walk_state state{result, out_of_order};
            walk(*top, "", state);
        }
        result.traces = cb.traces;
        result.prompts = cb.prompts;
    }
    result.bytes_read = from.bytes_read;
    return result;
}
