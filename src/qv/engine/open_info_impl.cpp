/*
 * Answers a plug-in's questions from the item being opened and decides when the description itself
 * is deleted. hold() precedes each attempt, and one release() or free() ends the engine's part.
 */
#include "qv/engine/open_info_impl.h"

#include "diagnostics/log_sink.h"

#include <memory>

open_info_impl::open_info_impl(qv::item* item, qv::callbacks* client)
    : item_(item), client_(client)
{
}

void open_info_impl::destroy()
{
    if (held_)
        destroy_requested_ = true;
    else
        delete this;
}

qv::enumerator<qv::rwb>* open_info_impl::rwbs()
{
    return item_->rwbs();
}

qv::enumerator<qv::rwb>* open_info_impl::find_rwbs(qv::find_key key)
{
    scoped_sink sink(client_);
    try {
        // The found item is destroyed on every way out, including a throw from its rwbs().
        std::unique_ptr<qv::item, qv::delete_destroyable> found(item_->find(key));
        if (!found)
            return nullptr;
        // The blocks must stay usable after the found item is released here.
        return found->rwbs();
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION(e);
        return nullptr;
    }
}

qv::item_flags open_info_impl::flags()
{
    return item_->flags();
}

void open_info_impl::hold()
{
    held_ = true;
    // Without this reset, a request left by a plug-in that declined would delete the object under
    // the one that accepts.
    destroy_requested_ = false;
}

void open_info_impl::release()
{
    held_ = false;
    if (destroy_requested_)
        delete this;
}

void open_info_impl::free()
{
    delete this;
}
