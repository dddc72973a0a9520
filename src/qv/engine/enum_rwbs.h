// Lists an item's readable blocks as leaf items: the children of an item that has none of its
// own and that no plug-in can open.
#pragma once

#include <qv/item.h>

class enum_rwbs final : public qv::enumerator<qv::item> {
public:
    // callbacks is the making wrapper's callbacks object (not owned; a wrapper of the same call
    // outlives this enumerator): the trace sink while the blocks are read.
    enum_rwbs(qv::destroyable_ptr<qv::enumerator<qv::rwb>> blocks, qv::callbacks* callbacks);

    void destroy() override;
    // An rwb_item for the next block, owned by the caller; null at the end or on failure.
    qv::item* next() override;

private:
    ~enum_rwbs() = default;

    qv::destroyable_ptr<qv::enumerator<qv::rwb>> blocks_;
    qv::callbacks* callbacks_;
};
