/*
 * Calls open_archive on bytes held in a string and records what the plug-in shows of them. The
 * open call gets a memory_info, whose enumerators lead to blocks that read from one shared source
 * and add to its byte count, and callbacks that gather traces and count prompts. The
 * memory_archive constructor makes that call and keeps the top-level items; walk_archive then goes
 * through them depth first, with visit and walk calling each other on one walk_state. Source,
 * callbacks and items sit together in memory_archive::state, because the items may use the other
 * two until they are destroyed.
 */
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
// Counts attempts to fetch an item, including the one that finds a folder's end. Each level of
// nesting uses at least one, so this limits the depth of the recursion too.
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
        // The order of the tests matters: the subtraction cannot wrap once offset is known to be
        // within the data. With 10 bytes, offset 8 and count 3, 3 > 2 fails the read; nothing is
        // copied in part or counted.
        if (offset > from_.data.size() || count > from_.data.size() - offset)
            return false;
        std::memcpy(buffer, from_.data.data() + offset, count);
        from_.bytes_read += count;
        return true;
    }
    unsigned long long size() override { return from_.data.size(); }
    void destroy() override { delete this; }

private:
    // Private, so that a block can only be freed through destroy().
    ~memory_rwb() = default;
    source& from_;
};

class one_block final : public qv::enumerator<qv::rwb> {
public:
    explicit one_block(source& from) : from_(from) {}
    // done_ is set before the block is made, so the second call and later ones return null. The
    // block refers to the source, not to this enumerator, and can outlive it.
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
        // From here on destroy() deletes at once. An accepted object without an earlier request
        // therefore stays alive until the plug-in destroys it; nothing may touch it here after the
        // delete.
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
        // Refused prompts are counted too: a wrong password that is asked for again leaves prompts
        // at 2. A size of 0 has no room even for the terminator.
        if (prompts++ > 0 || size == 0)
            return false;
        // A password that is too long is cut: "abcdef" with a size of 4 gives "abc" and the
        // terminator.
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

std::string read_block(qv::rwb& block, bool out_of_order)
{
    // A block of 3 MiB is read only up to its first 1 MiB. One of 150,000 bytes takes reads of
    // 65,536, 65,536 and 18,928 bytes, and the later check goes back to offset 75,000.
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

// Passed by reference through the whole recursion, so that the budget covers the archive and not
// each folder.
struct walk_state {
    walk_result& result;
    bool out_of_order;
    int budget = max_items;
};

void walk(qv::enumerator<qv::item>& items, const std::string& above, walk_state& state);

void visit(qv::item* item, const std::string& above, walk_state& state)
{
    // The final "/" lets a child's name be appended directly, and keeps a folder "a" and a file
    // "a" under different keys.
    const std::string path = above + item->name() + (item->is_folder() ? "/" : "");
    const unsigned long long size = item->size();
    std::string data = "(no data)";
    // The results of these three calls are dropped; they are made so that the plug-in's code for
    // them runs on this input too.
    item->modified();
    item->path_pattern();
    item->flags();
    if (const owned<qv::enumerator<qv::rwb>> blocks(item->rwbs()); blocks) {
        if (const owned<qv::rwb> block(blocks->next()); block)
            data = read_block(*block, state.out_of_order);
    }
    if (state.result.items.count(path) != 0)
        data += "(shown twice)";
    // The later of two items with the same path replaces the earlier one's size and data; the mark
    // added above is what remains of the clash.
    state.result.items[path] = {size == qv::no_size ? -1 : static_cast<long long>(size), data};
    if (const owned<qv::enumerator<qv::item>> children(item->children()); children)
        walk(*children, path, state);
}

void walk(qv::enumerator<qv::item>& items, const std::string& above, walk_state& state)
{
    while (state.budget-- > 0) {
        // Freed at the end of each round, after visit has walked its children, so a parent
        // outlives the items below it.
        const owned<qv::item> item(items.next());
        if (!item)
            return;
        visit(item.get(), above, state);
    }
}

// The child of parent named name; null for none.
owned<qv::item> child_named(qv::item& parent, const std::string& name)
{
    // Null for an item without children, which skips the loop. Otherwise the loop ends at the
    // first match or at the null child after the last one; the siblings passed over are freed on
    // the way.
    const owned<qv::enumerator<qv::item>> children(parent.children());
    while (children) {
        owned<qv::item> child(children->next());
        if (!child || child->name() == name)
            return child;
    }
    return nullptr;
}

} // namespace

// The callbacks outlive the items, whose session traces through them to the end.
struct memory_archive::state {
    std::string data;
    std::string name;
    // Refers to the two strings above, so they must be declared first and the state must not be
    // copied or moved.
    source from{data, name};
    // Declared before the vectors of items: members are destroyed in reverse order, which is what
    // keeps the callbacks alive for them.
    answering_callbacks cb;
    std::vector<owned<qv::item>> top;
    std::vector<owned<qv::item>> found;  // what item() handed out
    bool opened = false;

    state(std::string bytes, std::string archive_name, std::string password)
        : data(std::move(bytes)), name(std::move(archive_name)), cb(std::move(password))
    {
    }
};

memory_archive::memory_archive(std::string data, std::string name, std::string password)
    : state_(std::make_unique<state>(std::move(data), std::move(name), std::move(password)))
{
    auto* info = new memory_info(state_->from);
    qv::enumerator<qv::item>* contents = open_archive(info, &state_->cb);
    // Needed on both outcomes, and before the return below: it frees info on a decline and carries
    // out a destroy() put off during the call.
    info->release(contents != nullptr);
    if (!contents)
        return;
    state_->opened = true;
    const owned<qv::enumerator<qv::item>> items(contents);
    while (qv::item* item = items->next())
        state_->top.emplace_back(item);
}

// Defined here, where state is a complete type, as the unique_ptr needs to delete it.
memory_archive::~memory_archive() = default;

bool memory_archive::opened() const
{
    return state_->opened;
}

const std::vector<owned<qv::item>>& memory_archive::top() const
{
    return state_->top;
}

qv::item* memory_archive::item(const std::string& path)
{
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    qv::item* at = nullptr;
    // Keeps the first match when several top-level items share the name.
    for (const owned<qv::item>& each : state_->top)
        at = !at && first == each->name() ? each.get() : at;
    // For "a/b/c.txt", start is 1 and end 3, which gives "b"; then start is 3 and end npos, where
    // substr stops at the string's end and gives "c.txt". A folder is asked for without its final
    // "/", since "a/" would look for a child with an empty name.
    for (std::size_t start = slash; at && start != std::string::npos;) {
        const std::size_t end = path.find('/', start + 1);
        owned<qv::item> child = child_named(*at, path.substr(start + 1, end - start - 1));
        // Taken before the move below, which changes the owner but not the address; found then
        // keeps the child alive for the caller.
        at = child.get();
        if (child)
            state_->found.push_back(std::move(child));
        start = end;
    }
    return at;
}

owned<qv::rwb> memory_archive::block(const std::string& path)
{
    qv::item* found = item(path);
    const owned<qv::enumerator<qv::rwb>> blocks(found ? found->rwbs() : nullptr);
    return owned<qv::rwb>(blocks ? blocks->next() : nullptr);
}

std::string memory_archive::traces() const
{
    return state_->cb.traces;
}

unsigned long long memory_archive::bytes_read() const
{
    return state_->from.bytes_read;
}

int memory_archive::prompts() const
{
    return state_->cb.prompts;
}

walk_result walk_archive(const std::string& data, const std::string& password,
                         const std::string& name, bool out_of_order)
{
    walk_result result;
    {
        memory_archive archive(data, name, password);
        result.opened = archive.opened();
        walk_state state{result, out_of_order};
        for (const owned<qv::item>& item : archive.top()) {
            // Top-level items draw on the same budget as those below them.
            if (state.budget-- <= 0)
                break;
            visit(item.get(), "", state);
        }
        // Copied after the walk, whose reads add to all three, and before the archive is
        // destroyed; traces made during its destruction are not included.
        result.traces = archive.traces();
        result.prompts = archive.prompts();
        result.bytes_read = archive.bytes_read();
    }
    return result;
}
