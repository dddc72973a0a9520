/*
 * Draws items from a plug-in's enumerator and hands each out in its own wrapper, which shares the
 * call's callbacks.
 */
#include "qv/engine/plugin_ei.h"

#include "qv/engine/plugin_item.h"

#include <memory>

plugin_ei::plugin_ei(plugin_context context) : context_(std::move(context)) {}

plugin_ei::~plugin_ei()
{
    if (enumerator_)
        enumerator_->destroy();
}

void plugin_ei::destroy()
{
    delete this;
}

qv::item* plugin_ei::next()
{
    // Allocated before the plug-in is asked, so running out of memory cannot lose an item.
    auto wrapper = std::make_unique<plugin_item>(context_);
    qv::item* item = enumerator_->next();
    if (!item)
        return nullptr;
    wrapper->take(item);
    return wrapper.release();
}
