#include "fuzz_walk.h"

#include "disk_open.h"
#include "memory_input.h"
#include "open_archive.h"

#include <qv/item.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// What one input may cost at most, whatever its headers claim.
struct budget {
    int items = 2000;
    int entered = 40;                         // containers opened, the input's own included
    unsigned long long bytes = 32ull << 20;   // read from the blocks of all items
};

constexpr int max_folder_depth = 8;
constexpr int max_nesting = 4;                // containers inside containers
constexpr unsigned int chunk = 64 * 1024;

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

// Answers as a user who knows the password of the seeds and presses OK, but has nothing to pick.
class fuzz_callbacks final : public qv::callbacks {
public:
    long reserved0() override { return 0; }
    void reserved1() override {}
    void trace(const char*) override {}
    bool ask_password(const char*, const char*, char* buffer, std::size_t size) override
    {
        static const char password[] = "secret";
        if (prompts_++ >= 3 || size < sizeof password)
            return false;
        std::memcpy(buffer, password, sizeof password);
        return true;
    }
    qv::enumerator<qv::rwb>* browse(const char*) override { return nullptr; }
    void* reserved5(void* arg) override { return arg; }
    bool ask_ok_cancel(const char*) override { return true; }

private:
    int prompts_ = 0;
};

// An item of a walked container as the item being opened; the item outlives the result.
class item_info final : public held_info {
public:
    explicit item_info(qv::item& item) : item_(item) {}
    qv::enumerator<qv::rwb>* rwbs() override { return item_.rwbs(); }
    qv::enumerator<qv::rwb>* find_rwbs(qv::find_key key) override
    {
        const owned<qv::item> found(item_.find(key));
        return found ? found->rwbs() : nullptr;
    }
    qv::item_flags flags() override { return item_.flags(); }

private:
    qv::item& item_;
};

// As the plug-in's export calls it: a failure of its own declines the item.
qv::enumerator<qv::item>* archive_open(qv::open_info* info, qv::callbacks* cb)
{
    try {
        return open_archive(info, cb);
    } catch (const std::exception&) {
        return nullptr;
    }
}

struct plugin {
    const char* id;
    qv_open_fn open;
};

// In the order in which the engine finds them.
const plugin plugins[] = {{"archive", archive_open}, {"disk", open_disk}};

// The contents of info from the plug-in named first, else from the first that accepts it, as
// the engine's open does; null, with info freed, when none does.
qv::enumerator<qv::item>* open_with_plugins(held_info* info, const char* first, qv::callbacks& cb)
{
    std::vector<const plugin*> order;
    for (const plugin& each : plugins) {
        if (first && std::strcmp(each.id, first) == 0)
            order.insert(order.begin(), &each);
        else
            order.push_back(&each);
    }
    for (const plugin* each : order) {
        info->hold();
        if (qv::enumerator<qv::item>* contents = each->open(info, &cb)) {
            info->release();
            return contents;
        }
    }
    info->free();
    return nullptr;
}

// Reads count bytes at offset, charged to the budget.
bool read_at(qv::rwb& block, unsigned long long offset, unsigned int count, std::vector<char>& buffer, budget& left)
{
    left.bytes -= std::min<unsigned long long>(left.bytes, count);
    return block.read(offset, buffer.data(), count);
}

// Every byte from the start to the end while the budget lasts; then, for a block read to its end,
// the last piece, one byte past the end and one in the middle, out of order as a reader that
// seeks would.
void read_block(qv::rwb& block, budget& left)
{
    block.name();
    const unsigned long long size = block.size();
    std::vector<char> buffer(chunk);
    unsigned long long done = 0;
    while (left.bytes > 0 && (size == qv::no_size || done < size)) {
        const auto count = static_cast<unsigned int>(std::min<unsigned long long>(chunk, size - done));
        if (!read_at(block, done, count, buffer, left))
            break;
        done += count;
    }
    if (size == qv::no_size || size == 0 || done < size)
        return;
    const auto tail = static_cast<unsigned int>(std::min<unsigned long long>(chunk, size));
    read_at(block, size - tail, tail, buffer, left);
    read_at(block, size, 1, buffer, left);
    read_at(block, size / 2, 1, buffer, left);
}

// Ends the walk of a file system that locate makes after as many entries as a listing may read.
class bounded_progress final : public qv::progress {
public:
    bool step(unsigned long long, unsigned long long) override { return steps_-- > 0; }

private:
    int steps_ = 1000;
};

// Asks what lies at the start of the item's first extent and at the start of its space.
void locate_around(qv::item& item, unsigned int space, unsigned long long first)
{
    for (const unsigned long long offset : {first, 0ull}) {
        bounded_progress progress;
        qv::place_kind kind = qv::place_unknown;
        item.locate(space, offset, &progress, &kind);
    }
}

// What an export asks of every item beside its data.
void read_metadata(qv::item& item)
{
    qv::instant at{};
    for (qv::time_kind kind = qv::time_modified; kind <= qv::time_created; ++kind)
        item.time(kind, &at);
    unsigned int mode = 0;
    item.mode(&mode);
    unsigned long long user = 0, group = 0, number = 0;
    item.owner(&user, &group);
    unsigned int sequence = 0;
    item.identifier(&number, &sequence);
    item.link_target();
    item.state();
}

void enter(held_info* info, const char* first, int nesting, budget& left);

void walk(qv::enumerator<qv::item>& items, int depth, int nesting, budget& left);

void visit(qv::item& item, int depth, int nesting, budget& left)
{
    item.name();
    item.size();
    item.modified();
    item.flags();
    item.path_pattern();
    read_metadata(item);
    const char* open_with = item.open_with();
    const std::string hint = open_with ? open_with : "";
    qv::delete_destroyable()(item.icon());
    if (const owned<qv::extents> extents(item.extents()); extents) {
        for (unsigned long long i = 0; i < extents->count() && i < 10000; ++i) {
            unsigned int key, aux;
            unsigned long long first, second;
            extents->get(i, &key, &aux, &first, &second);
            if (i == 0 && depth == 0)
                locate_around(item, key, first);
        }
    }
    bool has_blocks = false;
    if (const owned<qv::enumerator<qv::rwb>> blocks(item.rwbs()); blocks) {
        while (const owned<qv::rwb> block{blocks->next()}) {
            has_blocks = true;
            read_block(*block, left);
        }
    }
    qv::delete_destroyable()(item.find("x"));
    if (item.is_folder()) {
        if (const owned<qv::enumerator<qv::item>> children(item.children()); children && depth < max_folder_depth)
            walk(*children, depth + 1, nesting, left);
    } else if (has_blocks && nesting < max_nesting) {
        enter(new item_info(item), hint.empty() ? nullptr : hint.c_str(), nesting + 1, left);
    }
}

void walk(qv::enumerator<qv::item>& items, int depth, int nesting, budget& left)
{
    while (left.items > 0) {
        --left.items;
        const owned<qv::item> item(items.next());
        if (!item)
            return;
        visit(*item, depth, nesting, left);
    }
}

// Opens info as a container and walks what it holds. One callbacks object per container, as the
// engine gives each plug-in call its own.
void enter(held_info* info, const char* first, int nesting, budget& left)
{
    if (left.entered-- <= 0) {
        info->free();
        return;
    }
    fuzz_callbacks cb;
    if (const owned<qv::enumerator<qv::item>> contents(open_with_plugins(info, first, cb)); contents)
        walk(*contents, 0, nesting, left);
}

} // namespace

void explore_as_archive(const std::uint8_t* data, std::size_t size)
{
    budget left;
    enter(new memory_info(data, size, false), "archive", 0, left);
}

void explore_as_disk_image(const std::uint8_t* data, std::size_t size)
{
    budget left;
    enter(new memory_info(data, size, true), "disk", 0, left);
}
