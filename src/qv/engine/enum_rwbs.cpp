/*
 * Turns each readable block into an rwb_item when it is asked for, reading no further ahead.
 */
#include "qv/engine/enum_rwbs.h"

#include "diagnostics/log_sink.h"
#include "qv/engine/rwb_item.h"

enum_rwbs::enum_rwbs(qv::destroyable_ptr<qv::enumerator<qv::rwb>> blocks,
                     std::shared_ptr<qv::callbacks> callbacks)
    : blocks_(std::move(blocks)), callbacks_(std::move(callbacks))
{
}

void enum_rwbs::destroy()
{
    delete this;
}

qv::item* enum_rwbs::next()
{
    // Whatever is written meanwhile carries the plug-in's prefix.
    scoped_sink sink(callbacks_.get());
    try {
        // A null block, which marks the end, makes this constructor throw destroyable_ptr_null;
        // that handler comes first, so an ordinary end leaves no exception trace.
        qv::destroyable_ptr<qv::rwb> block(blocks_->next());
        return new rwb_item(block, callbacks_);
    } catch (const qv::destroyable_ptr_null&) {
        return nullptr; // the normal end of the list
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION(e);
        return nullptr;
    }
}
