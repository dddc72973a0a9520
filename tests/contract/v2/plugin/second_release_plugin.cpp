// A plug-in built from the second release's copy of the plug-in contract (v2/qv/item.h) and
// nothing else: the release that added qv::item::locate and the "contract" export. Its items tell
// what they are only in the way of that release: the modification time as text, a deleted,
// encrypted or linked entry by its icon's image. Every slot call goes to the call log.
//
// Its items have virtual functions of their own after the slots of their release, where a later
// release's slots lie: a call of a later slot on them lands in one of these and shows in the
// log, instead of running whatever follows their table.
#include "../../plugin_log.h"

#include <qv/item.h>

#include <iterator>
#include <string>

namespace {

using plugin_log::counted;
using plugin_log::note_call;

// The items: a folder "second" holding four files.
struct node {
    const char* name;
    const char* icon;     // an image of the icons folder
    const char* modified; // null: none
    const char* pattern;  // null: none
    unsigned long long first; // the start of its one extent of 10 in space 7; 0: none
};

const node deleted_node{"deleted", "file_deleted.xpm", "2011-02-03T04:05:06Z", "/deleted", 1000};
const node encrypted_node{"encrypted", "file_encrypted.xpm", "1969-12-31T23:59:59.5Z",
                          "/encrypted", 0};
const node link_node{"link", "file_link.xpm", nullptr, "/link", 0};
const node plain_node{"plain", "file.xpm", "2012-01-01T00:00:00Z", "/plain", 0};
const node root_node{"second", "folder.xpm", "2010-05-17T10:20:30.123456789+02:00", nullptr, 0};
const node* const root_children[] = {&deleted_node, &encrypted_node, &link_node, &plain_node};

class icon final : public counted<qv::icon, icon> {
public:
    explicit icon(const char* name) : name_(name) {}
    const char* name() override
    {
        note_call("icon.name");
        return name_;
    }
    unsigned int size() override { return 0; }
    const unsigned char* data() override { return nullptr; }

private:
    const char* name_;
};

class extents final : public counted<qv::extents, extents> {
public:
    explicit extents(unsigned long long first) : first_(first) {}
    unsigned long long count() override { return 1; }
    void get(unsigned long long, unsigned int* key, unsigned int* aux, unsigned long long* first,
             unsigned long long* second) override
    {
        *key = 7;
        *aux = 0;
        *first = first_;
        *second = 10;
    }

private:
    unsigned long long first_;
};

class item final : public counted<qv::item, item> {
public:
    explicit item(const node& self) : self_(self) {}

    const char* name() override { return self_.name; }
    qv::enumerator<qv::item>* children() override;
    qv::icon* icon() override
    {
        note_call(slot("icon"));
        return new ::icon(self_.icon);
    }
    qv::enumerator<qv::rwb>* rwbs() override { return nullptr; }
    const char* open_with() override { return nullptr; }
    bool is_folder() override { return &self_ == &root_node; }
    unsigned long long size() override { return 10; }
    const char* modified() override
    {
        note_call(slot("modified"));
        return self_.modified;
    }
    qv::extents* extents() override
    {
        return self_.first ? new ::extents(self_.first) : nullptr;
    }
    qv::item_flags flags() override { return qv::flag_exportable | qv::flag_plain_name; }
    qv::item* find(qv::find_key) override { return nullptr; }
    void refresh() override {}
    const char* path_pattern() override { return self_.pattern; }
    // Space 7 holds the files' data one after another, 1000 bytes each, from offset 1000 on.
    const char* locate(unsigned int space, unsigned long long offset, qv::progress* progress,
                       qv::place_kind* kind) override
    {
        note_call(slot("locate ") + std::to_string(space) + " " + std::to_string(offset));
        progress->step(1, 1);
        const unsigned long long index = offset / 1000 - 1;
        if (space != 7 || offset < 1000 || index >= std::size(root_children)) {
            *kind = qv::place_unknown;
            return nullptr;
        }
        *kind = qv::place_item;
        return root_children[index]->pattern;
    }

    // Where the slots of a later release lie (see the top of this file).
    virtual long own_function_1() { return beyond(1); }
    virtual long own_function_2() { return beyond(2); }
    virtual long own_function_3() { return beyond(3); }
    virtual long own_function_4() { return beyond(4); }
    virtual long own_function_5() { return beyond(5); }
    virtual long own_function_6() { return beyond(6); }
    virtual long own_function_7() { return beyond(7); }

private:
    std::string slot(const char* name) const { return std::string(self_.name) + "." + name; }
    long beyond(int function)
    {
        note_call(slot("own function ") + std::to_string(function));
        return 0;
    }

    const node& self_;
};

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
    return "second";
}

QV_PLUGIN_EXPORT qv::item* root(qv::callbacks*)
{
    return new item(root_node);
}

QV_PLUGIN_OPEN(second_open);
qv::enumerator<qv::item>* second_open(qv::open_info*, qv::callbacks*)
{
    return nullptr;
}
