// The engine's wrappers of a plug-in's readable blocks.
#pragma once

#include "qv/engine/plugin_callbacks.h"

#include <memory>

// Each block keeps a share of the callbacks object of the call it came from, which the plug-in
// may trace through while the block is read: the blocks may outlive every other object of that
// call, and its engine too (the blocks of an item picked in a browse dialog live on in the
// plug-in that asked).
class plugin_rwbs final : public qv::enumerator<qv::rwb> {
public:
    // Takes ownership of blocks (not null).
    plugin_rwbs(qv::enumerator<qv::rwb>* blocks, std::shared_ptr<plugin_callbacks> callbacks);

    void destroy() override;
    // The next block wrapped, owned by the caller; null at the end.
    qv::rwb* next() override;

private:
    ~plugin_rwbs();

    qv::enumerator<qv::rwb>* blocks_;
    std::shared_ptr<plugin_callbacks> callbacks_;
};

// Forwards every slot to the plug-in's block.
class plugin_rwb final : public qv::rwb {
public:
    // Takes ownership of block (not null).
    plugin_rwb(qv::rwb* block, std::shared_ptr<plugin_callbacks> callbacks);

    void destroy() override;
    const char* name() override { return block_->name(); }
    void reserved() override { block_->reserved(); }
    void prepare(int mode) override { block_->prepare(mode); }
    bool read(unsigned long long offset, void* buffer, unsigned int count) override;
    unsigned long long size() override { return block_->size(); }

private:
    ~plugin_rwb();

    qv::rwb* block_;
    std::shared_ptr<plugin_callbacks> callbacks_;
};

// The plug-in's block (owned by the result from here on) wrapped for the caller; null for null.
qv::rwb* wrapped_block(qv::rwb* block, const std::shared_ptr<plugin_callbacks>& callbacks);

// How many reads of plug-ins' blocks have failed in this process: a read that fails may have
// found damage that the plug-in now tells of its items. Any thread.
unsigned long long failed_block_reads();
