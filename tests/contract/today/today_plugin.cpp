// A plug-in built from today's plug-in contract (include/qv/item.h): its "contract" export says
// so, and every slot of its items is called. Its items answer each slot that the second release
// lacks with a value of their own (its file the image's slot, as an image's top item does), and
// every call of those slots goes to the call log.
#include "../plugin_log.h"

#include <qv/item.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

using plugin_log::counted;
using plugin_log::note_call;

struct timed {
    bool known;
    qv::instant at;
};

// The items: a folder "today" holding a file and a link.
struct node {
    const char* name;
    const char* modified;
    timed times[4]; // by time_kind
    unsigned int mode; // 0: none
    bool has_owner;
    bool has_identifier;
    const char* link_target;
    qv::item_state state;
};

const node file_node{"file",
                     "2010-05-17T10:20:30.12Z",
                     {{true, {1274091630, 123456789}},
                      {true, {1274091631, 1}},
                      {true, {1274091632, 999999999}},
                      {true, {-1, 500000000}}},
                     qv::mode_regular | 0640,
                     true,
                     true,
                     nullptr,
                     qv::state_encrypted};
const node link_node{"link",
                     "2000-01-01T00:00:00Z",
                     {{true, {946684800, 0}}, {false, {}}, {false, {}}, {false, {}}},
                     qv::mode_link | 0777,
                     false,
                     false,
                     "../a\\xFEb",
                     qv::state_link | qv::state_deleted};
const node root_node{"today", nullptr, {}, qv::mode_folder | 0755, false, false, nullptr, 0};
// The top of an image whose media is long enough to cancel its verify.
const node big_node{"big", nullptr, {}, qv::mode_regular | 0600, false, false, nullptr, 0};
const node* const root_children[] = {&file_node, &link_node, &big_node};

// The plain picture of a file: the state must come from state(), not from an icon's mark.
class icon final : public counted<qv::icon, icon> {
public:
    const char* name() override { return "file.xpm"; }
    unsigned int size() override { return 0; }
    const unsigned char* data() override { return nullptr; }
};

class item final : public counted<qv::item, item> {
public:
    explicit item(const node& self) : self_(self) {}

    const char* name() override { return self_.name; }
    qv::enumerator<qv::item>* children() override;
    qv::icon* icon() override { return new ::icon; }
    qv::enumerator<qv::rwb>* rwbs() override { return nullptr; }
    const char* open_with() override { return nullptr; }
    bool is_folder() override { return &self_ == &root_node; }
    unsigned long long size() override { return 10; }
    const char* modified() override { return self_.modified; }
    qv::extents* extents() override { return nullptr; }
    qv::item_flags flags() override { return qv::flag_exportable | qv::flag_plain_name; }
    qv::item* find(qv::find_key) override { return nullptr; }
    void refresh() override {}
    const char* path_pattern() override { return nullptr; }

    bool time(qv::time_kind kind, qv::instant* at) override
    {
        note_call(slot("time ") + std::to_string(kind));
        if (kind >= std::size(self_.times) || !self_.times[kind].known)
            return false;
        *at = self_.times[kind].at;
        return true;
    }
    bool mode(unsigned int* mode) override
    {
        note_call(slot("mode"));
        *mode = self_.mode;
        return self_.mode != 0;
    }
    bool owner(unsigned long long* user, unsigned long long* group) override
    {
        note_call(slot("owner"));
        *user = 1001;
        *group = 1002;
        return self_.has_owner;
    }
    bool identifier(unsigned long long* number, unsigned int* sequence) override
    {
        note_call(slot("identifier"));
        *number = 77;
        *sequence = 3;
        return self_.has_identifier;
    }
    const char* link_target() override
    {
        note_call(slot("link_target"));
        return self_.link_target;
    }
    qv::item_state state() override
    {
        note_call(slot("state"));
        return self_.state;
    }
    qv::image_info* image() override;
    const char* damage() override
    {
        note_call(slot("damage"));
        return &self_ == &file_node ? "The archive is damaged: file is corrupt" : nullptr;
    }

private:
    std::string slot(const char* name) const { return std::string(self_.name) + "." + name; }

    const node& self_;
};

// What the file says as the top of an image: facts with an escaped value, and the media "abc";
// "big" stores a hash of its 1 GiB of zeros that does not match.
class media final : public counted<qv::rwb, media> {
public:
    explicit media(unsigned long long size) : size_(size) {}

    const char* name() override { return "media"; }
    void prepare(int) override {}
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        note_call("media.read " + std::to_string(offset) + " " + std::to_string(count));
        if (offset > size_ || count > size_ - offset)
            return false;
        if (size_ == 3)
            std::memcpy(buffer, "abc" + offset, count);
        else
            std::memset(buffer, 0, count);
        return true;
    }
    unsigned long long size() override { return size_; }

private:
    unsigned long long size_;
};

class image final : public counted<qv::image_info, image> {
public:
    explicit image(bool big) : big_(big) {}

    const char* facts() override
    {
        note_call("image.facts");
        return big_ ? "format\tEWF\nmd5\t00000000000000000000000000000000\n"
                    : "format\tEWF\nmd5\t900150983cd24fb0d6963f7d28e17f72\nnotes\ta\\\\b\\tc\n";
    }
    qv::rwb* media() override
    {
        note_call("image.media");
        return new ::media(big_ ? 1ull << 30 : 3);
    }

private:
    bool big_;
};

qv::image_info* item::image()
{
    note_call(slot("image"));
    if (&self_ == &file_node || &self_ == &big_node)
        return new ::image(&self_ == &big_node);
    return nullptr;
}

class items final : public counted<qv::enumerator<qv::item>, items> {
public:
    qv::item* next() override
    {
        if (next_ == std::size(root_children))
            return nullptr;
        return new item(*root_children[next_++]);
    }

private:
    std::size_t next_ = 0;
};

qv::enumerator<qv::item>* item::children()
{
    return is_folder() ? new items : nullptr;
}

} // namespace

QV_PLUGIN_CONTRACT

QV_PLUGIN_EXPORT bool load()
{
    return true;
}

QV_PLUGIN_EXPORT const char* id()
{
    return "today";
}

QV_PLUGIN_EXPORT qv::item* root(qv::callbacks*)
{
    return new item(root_node);
}

QV_PLUGIN_OPEN(today_open);
qv::enumerator<qv::item>* today_open(qv::open_info*, qv::callbacks*)
{
    return nullptr;
}
