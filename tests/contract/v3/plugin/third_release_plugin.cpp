// A plug-in built from the third release's copy of the contract (v3/qv/item.h) alone: its
// "contract" export says 3. Its items answer the slots of that release; after them, where the
// slots of later releases lie, they have a virtual function of their own, so that a later slot
// called on them by mistake shows up in the call log.
#include "../../plugin_log.h"

#include <qv/item.h>

#include <string>

namespace {

using plugin_log::counted;
using plugin_log::note_call;

class item final : public counted<qv::item, item> {
public:
    // The folder "third" holding the file "file".
    explicit item(bool folder) : folder_(folder) {}

    const char* name() override { return folder_ ? "third" : "file"; }
    qv::enumerator<qv::item>* children() override;
    qv::icon* icon() override { return nullptr; }
    qv::enumerator<qv::rwb>* rwbs() override { return nullptr; }
    const char* open_with() override { return nullptr; }
    bool is_folder() override { return folder_; }
    unsigned long long size() override { return 10; }
    const char* modified() override { return nullptr; }
    qv::extents* extents() override { return nullptr; }
    qv::item_flags flags() override { return qv::flag_exportable | qv::flag_plain_name; }
    qv::item* find(qv::find_key) override { return nullptr; }
    void refresh() override {}
    const char* path_pattern() override { return nullptr; }
    qv::item_state state() override
    {
        note_call(slot("state"));
        return 0;
    }

    // Where the slot of the fourth release lies.
    virtual long own_function_1()
    {
        note_call(slot("own function 1"));
        return 0;
    }

private:
    std::string slot(const char* name) const
    {
        return std::string(folder_ ? "third" : "file") + "." + name;
    }

    bool folder_;
};

class items final : public counted<qv::enumerator<qv::item>, items> {
public:
    qv::item* next() override { return given_++ ? nullptr : new item(false); }

private:
    int given_ = 0;
};

qv::enumerator<qv::item>* item::children()
{
    return folder_ ? new items : nullptr;
}

} // namespace

QV_PLUGIN_CONTRACT

QV_PLUGIN_EXPORT bool load()
{
    return true;
}

QV_PLUGIN_EXPORT const char* id()
{
    return "third";
}

QV_PLUGIN_EXPORT qv::item* root(qv::callbacks*)
{
    return new item(true);
}

QV_PLUGIN_OPEN(third_open);
qv::enumerator<qv::item>* third_open(qv::open_info*, qv::callbacks*)
{
    return nullptr;
}
