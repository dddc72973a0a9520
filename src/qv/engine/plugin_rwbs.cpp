#include "qv/engine/plugin_rwbs.h"

#include <atomic>
#include <memory>

namespace {

std::atomic<unsigned long long> failed_reads{0};

} // namespace

plugin_rwbs::plugin_rwbs(qv::enumerator<qv::rwb>* blocks,
                         std::shared_ptr<plugin_callbacks> callbacks)
    : blocks_(blocks), callbacks_(std::move(callbacks))
{
}

plugin_rwbs::~plugin_rwbs()
{
    blocks_->destroy();
}

void plugin_rwbs::destroy()
{
    delete this;
}

qv::rwb* plugin_rwbs::next()
{
    return wrapped_block(blocks_->next(), callbacks_);
}

qv::rwb* wrapped_block(qv::rwb* block, const std::shared_ptr<plugin_callbacks>& callbacks)
{
    if (!block)
        return nullptr;
    std::unique_ptr<qv::rwb, qv::delete_destroyable> owned(block);
    auto* wrapped = new plugin_rwb(block, callbacks);
    owned.release();
    return wrapped;
}

plugin_rwb::plugin_rwb(qv::rwb* block, std::shared_ptr<plugin_callbacks> callbacks)
    : block_(block), callbacks_(std::move(callbacks))
{
}

plugin_rwb::~plugin_rwb()
{
    block_->destroy();
}

void plugin_rwb::destroy()
{
    delete this;
}

bool plugin_rwb::read(unsigned long long offset, void* buffer, unsigned int count)
{
    const bool read = block_->read(offset, buffer, count);
    if (!read)
        ++failed_reads;
    return read;
}

unsigned long long failed_block_reads()
{
    return failed_reads.load();
}
