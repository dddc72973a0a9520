// A plug-in built from the released copy of the plug-in contract and nothing else. Every slot that
// it implements notes "<object>.<slot>" in the call log and gives an answer of its own, so that a
// slot reached in another one's place shows. What it gets back from the component's objects (the
// callbacks, the open_info, the blocks that browse hands out) goes to the answer log. The tests
// read both logs through the exports at the end of this file.
#include <qv/item.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct logs {
    std::string calls, answers;
    long live = 0; // objects handed out and not yet destroyed
};

logs& state()
{
    static logs l;
    return l;
}

void note_call(const std::string& line)
{
    state().calls += line + "\n";
}

void note_answer(const std::string& line)
{
    state().answers += line + "\n";
}

template <class Interface>
class counted : public Interface {
public:
    counted() { ++state().live; }
    counted(const counted&) = delete;
    counted& operator=(const counted&) = delete;
    void destroy() final
    {
        --state().live;
        delete this;
    }

protected:
    virtual ~counted() = default;
};

// The items: a folder "released" holding the files "child" and "sibling".
struct node {
    const char* name;
    bool folder;
    unsigned long long size;
    const char* modified;
    const char* pattern;
    qv::item_flags flags;
    const char* content; // of its one block "data"
    unsigned long long first; // start of its two extents in space 7
};

const node child_node{"child", false, 4096, "2011-02-03T04:05:06Z", "child", 0x35,
                      "child bytes", 1000};
const node sibling_node{"sibling", false, 1, "2012-01-01T00:00:00Z", "sibling", 0x5,
                        "sibling bytes", 3000};
const node root_node{"released", true, 123, "2010-05-17T10:20:30Z", "released/", 0x31,
                     "released bytes", 5000};
const node* const root_children[] = {&child_node, &sibling_node};

class block final : public counted<qv::rwb> {
public:
    explicit block(const node& owner) : content_(owner.content) {}

    const char* name() override
    {
        note_call("rwb.name");
        return "data";
    }
    void reserved() override { note_call("rwb.reserved"); }
    void prepare(int mode) override { note_call("rwb.prepare " + std::to_string(mode)); }
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        note_call("rwb.read " + std::to_string(offset) + " " + std::to_string(count));
        if (offset + count > content_.size())
            return false;
        std::memcpy(buffer, content_.data() + offset, count);
        return true;
    }
    unsigned long long size() override
    {
        note_call("rwb.size");
        return content_.size();
    }

private:
    std::string content_;
};

class blocks final : public counted<qv::enumerator<qv::rwb>> {
public:
    explicit blocks(const node& owner) : owner_(owner) {}
    qv::rwb* next() override
    {
        note_call("blocks.next");
        if (given_)
            return nullptr;
        given_ = true;
        return new block(owner_);
    }

private:
    const node& owner_;
    bool given_ = false;
};

class icon final : public counted<qv::icon> {
public:
    const char* name() override
    {
        note_call("icon.name");
        return "released.xpm";
    }
    unsigned int size() override
    {
        note_call("icon.size");
        return 9;
    }
    const unsigned char* data() override
    {
        note_call("icon.data");
        return reinterpret_cast<const unsigned char*>("icon data");
    }
};

// Two extents of 10 in space 7, at first and 100 further; their aux values are 100 and 101.
class extents final : public counted<qv::extents> {
public:
    explicit extents(unsigned long long first) : first_(first) {}
    unsigned long long count() override
    {
        note_call("extents.count");
        return 2;
    }
    void get(unsigned long long index, unsigned int* key, unsigned int* aux,
             unsigned long long* first, unsigned long long* second) override
    {
        note_call("extents.get " + std::to_string(index));
        *key = 7;
        *aux = 100 + static_cast<unsigned int>(index);
        *first = first_ + 100 * index;
        *second = 10;
    }

private:
    unsigned long long first_;
};

class item final : public counted<qv::item> {
public:
    explicit item(const node& self) : self_(self) {}

    const char* name() override { return text("name", self_.name); }
    qv::enumerator<qv::item>* children() override;
    qv::icon* icon() override
    {
        note_call(slot("icon"));
        return new ::icon;
    }
    qv::enumerator<qv::rwb>* rwbs() override
    {
        note_call(slot("rwbs"));
        return new blocks(self_);
    }
    const char* open_with() override { return text("open_with", "contract"); }
    bool is_folder() override
    {
        note_call(slot("is_folder"));
        return self_.folder;
    }
    unsigned long long size() override
    {
        note_call(slot("size"));
        return self_.size;
    }
    const char* modified() override { return text("modified", self_.modified); }
    qv::extents* extents() override
    {
        note_call(slot("extents"));
        return new ::extents(self_.first);
    }
    qv::item_flags flags() override
    {
        note_call(slot("flags"));
        return self_.flags;
    }
    // Finds the file named key among the folder's children.
    qv::item* find(qv::find_key key) override
    {
        note_call(slot("find ") + (key ? key : "(null)"));
        for (const node* candidate : root_children) {
            if (key && std::strcmp(candidate->name, key) == 0)
                return new item(*candidate);
        }
        return nullptr;
    }
    void refresh() override { note_call(slot("refresh")); }
    const char* path_pattern() override { return text("path_pattern", self_.pattern); }

private:
    std::string slot(const char* name) const { return std::string(self_.name) + "." + name; }
    const char* text(const char* slot_name, const char* answer)
    {
        note_call(slot(slot_name));
        return answer;
    }

    const node& self_;
};

// The folder's children, or the one item "inside" of an opened container.
class items final : public counted<qv::enumerator<qv::item>> {
public:
    explicit items(std::vector<const node*> nodes) : nodes_(std::move(nodes)) {}
    qv::item* next() override
    {
        note_call("items.next");
        if (next_ == nodes_.size())
            return nullptr;
        return new item(*nodes_[next_++]);
    }

private:
    std::vector<const node*> nodes_;
    std::size_t next_ = 0;
};

qv::enumerator<qv::item>* item::children()
{
    note_call(slot("children"));
    if (!self_.folder)
        return nullptr;
    return new items({std::begin(root_children), std::end(root_children)});
}

const node inside_node{"inside", false, 2, nullptr, nullptr, 0, "in", 0};

// "<name>=<content>,..." of blocks, read through every slot; null: "null". Releases them.
std::string describe(qv::enumerator<qv::rwb>* list)
{
    if (!list)
        return "null";
    std::string text;
    while (qv::rwb* one = list->next()) {
        std::string content(one->size(), '\0');
        one->prepare(1);
        const bool read = one->read(0, content.data(), static_cast<unsigned int>(content.size()));
        text += (text.empty() ? "" : ",") + std::string(one->name()) + "=" +
                (read ? content : "<read failed>");
        one->destroy();
    }
    list->destroy();
    return text;
}

// A host's sink as a host built against the released contract makes it.
class sink final : public qv::client_callbacks {
public:
    long reserved0() override
    {
        note_call("sink.reserved0");
        return 77;
    }
    void reserved1() override { note_call("sink.reserved1"); }
    void trace(const char* text) override { note_call(std::string("sink.trace ") + text); }
};

} // namespace

QV_PLUGIN_EXPORT bool load()
{
    return true;
}

QV_PLUGIN_EXPORT const char* id()
{
    return "contract";
}

// Every call of root reaches the client's slots that take no part in a dialog.
QV_PLUGIN_EXPORT qv::item* root(qv::callbacks* cb)
{
    note_answer("reserved0 " + std::to_string(cb->reserved0()));
    cb->reserved1();
    cb->trace("root asked\n");
    return new item(root_node);
}

// Opens any item: reaches every slot of info and of the callbacks, then lists "inside".
QV_PLUGIN_OPEN(contract_open);
qv::enumerator<qv::item>* contract_open(qv::open_info* info, qv::callbacks* cb)
{
    info->reserved();
    note_answer("info.flags " + std::to_string(info->flags()));
    note_answer("info.rwbs " + describe(info->rwbs()));
    note_answer("info.find_rwbs " + describe(info->find_rwbs("sibling")));
    char password[16] = {};
    const bool given = cb->ask_password("Caption", "Label", password, sizeof password);
    note_answer("ask_password " + std::to_string(given) + " " + password);
    note_answer("browse " + describe(cb->browse("Pick one")));
    void* const echoed = cb->reserved5(reinterpret_cast<void*>(1234));
    note_answer("reserved5 " + std::to_string(reinterpret_cast<std::uintptr_t>(echoed)));
    note_answer("ask_ok_cancel " + std::to_string(cb->ask_ok_cancel("Sure?")));
    info->destroy();
    return new items({&inside_node});
}

QV_PLUGIN_EXPORT void unload() {}

// The logs since the last call of each, one entry a line; valid until the next call.
QV_PLUGIN_EXPORT const char* contract_calls()
{
    static std::string taken;
    taken.swap(state().calls);
    state().calls.clear();
    return taken.c_str();
}

QV_PLUGIN_EXPORT const char* contract_answers()
{
    static std::string taken;
    taken.swap(state().answers);
    state().answers.clear();
    return taken.c_str();
}

QV_PLUGIN_EXPORT long contract_live_objects()
{
    return state().live;
}

// The host sink, made once and never released.
QV_PLUGIN_EXPORT qv::client_callbacks* contract_sink()
{
    static sink the_sink;
    return &the_sink;
}
