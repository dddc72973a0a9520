// Lists an item's readable blocks as leaf items: the children of an item that has none of its
// own and that no plug-in can open.
#pragma once

#include <qv/item.h>

#include <memory>

class enum_rwbs final : public qv::enumerator<qv::item> {
public:
    // callbacks is a share of the making wrapper's callbacks object, the trace sink while the
    // blocks are read: the enumerator may outlive the item that made it.
    enum_rwbs(qv::destroyable_ptr<qv::enumerator<qv::rwb>> blocks,
              std::shared_ptr<qv::callbacks> callbacks);

    void destroy() override;
    // An rwb_item for the next block, owned by the caller; null at the end or on failure.
    qv::item* next() override;

private:
    ~enum_rwbs() = default;

    qv::destroyable_ptr<qv::enumerator<qv::rwb>> blocks_;
    std::shared_ptr<qv::callbacks> callbacks_;
};
