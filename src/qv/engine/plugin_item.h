// The engine's wrapper of a plug-in's item.
#pragma once

#include "qv/engine/plugin_callbacks.h"

// Forwards every operation to the plug-in's item, except that the items it hands out are wrapped
// again (find) and that children() makes every item browsable: without children of its own the
// item is opened as a container through the engine, and failing that its readable blocks are
// listed as items.
class plugin_item final : public qv::item {
public:
    // A wrapper without a plug-in item yet; take() gives it one.
    explicit plugin_item(plugin_context context);
    ~plugin_item();

    // Takes ownership of the plug-in's item (not null).
    void take(qv::item* item) { item_ = item; }
    qv::callbacks* callbacks() const { return context_.callbacks.get(); }

    void destroy() override;
    const char* name() override;
    qv::enumerator<qv::item>* children() override;
    qv::icon* icon() override;
    qv::enumerator<qv::rwb>* rwbs() override;
    const char* open_with() override;
    bool is_folder() override;
    unsigned long long size() override;
    const char* modified() override;
    qv::extents* extents() override;
    qv::item_flags flags() override;
    qv::item* find(qv::find_key key) override;
    void refresh() override;
    const char* path_pattern() override;
    // Forwarded to a plug-in built for contract 2 or later; an older one's items have no such
    // slot, and the answer is place_unknown.
    const char* locate(unsigned int space, unsigned long long offset, qv::progress* progress,
                       qv::place_kind* kind) override;

    // Forwarded to a plug-in built for contract 3 or later. An older one's items have no such
    // slots; the answers then come from what their old slots give: the modification time from
    // the text of modified(), the state from the icon (see icon_state.h), and "not known" for
    // everything else.
    bool time(qv::time_kind kind, qv::instant* at) override;
    bool mode(unsigned int* mode) override;
    bool owner(unsigned long long* user, unsigned long long* group) override;
    bool identifier(unsigned long long* number, unsigned int* sequence) override;
    const char* link_target() override;
    qv::item_state state() override;

    // Forwarded to a plug-in built for contract 4 or later; an older one's items have no such
    // slot, and the answer is null.
    qv::image_info* image() override;

    // Forwarded to a plug-in built for contract 5 or later; an older one's items have no such
    // slot, and the answer is null.
    const char* damage() override;

private:
    // Whether the plug-in was built for a release of the contract that has the slots of
    // contract.
    bool built_for(unsigned int contract) const { return context_.contract >= contract; }
    void trace(const char* text) { context_.callbacks->trace_engine_line(text); }

    qv::item* item_ = nullptr;
    plugin_context context_;
};
