/*
 * Name and size are asked of the shared block at each call; destroy() deletes the item and its
 * share.
 */
#include "qv/engine/rwb_item.h"

rwb_item::rwb_item(qv::destroyable_ptr<qv::rwb> block, std::shared_ptr<qv::callbacks> callbacks)
    : block_(std::move(block)), callbacks_(std::move(callbacks))
{
}

void rwb_item::destroy()
{
    delete this;
}

const char* rwb_item::name()
{
    return block_->name();
}

unsigned long long rwb_item::size()
{
    return block_->size();
}
