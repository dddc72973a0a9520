// One readable block shown as a leaf item: its name and size, nothing else. The slots of
// contract 3 keep the interface's defaults: a block has no times, mode, owner, identifier or
// state of its own.
#pragma once

#include <qv/item.h>

#include <memory>

class rwb_item final : public qv::item {
public:
    // Shares the block, which stays alive while this item lives. callbacks, the callbacks object
    // of the call it came from, is kept (shared) and used by no operation.
    rwb_item(qv::destroyable_ptr<qv::rwb> block, std::shared_ptr<qv::callbacks> callbacks);

    void destroy() override;
    const char* name() override;
    qv::enumerator<qv::item>* children() override { return nullptr; }
    qv::icon* icon() override { return nullptr; }
    qv::enumerator<qv::rwb>* rwbs() override { return nullptr; }
    const char* open_with() override { return nullptr; }
    bool is_folder() override { return false; }
    unsigned long long size() override;
    const char* modified() override { return nullptr; }
    qv::extents* extents() override { return nullptr; }
    qv::item_flags flags() override { return 0; }
    qv::item* find(qv::find_key) override { return nullptr; }
    void refresh() override {}
    const char* path_pattern() override { return nullptr; }

private:
    ~rwb_item() = default;

    qv::destroyable_ptr<qv::rwb> block_;
    std::shared_ptr<qv::callbacks> callbacks_;
};
