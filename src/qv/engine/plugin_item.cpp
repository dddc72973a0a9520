/*
 * Stands between the engine's callers and one plug-in item, which it owns once take() has been
 * called. Plain queries go straight through, while found items, blocks and images come back in
 * wrappers that share this call's context. Slots that later contracts added are reached only after
 * built_for() has checked the plug-in's version. children() tries three sources in turn: the
 * item's own children, the engine's open, then the readable blocks.
 */
#include "qv/engine/plugin_item.h"

#include "diagnostics/log_sink.h"
#include "qv/engine/enum_rwbs.h"
#include "qv/engine/icon_state.h"
#include "qv/engine/plugin_ei.h"
#include "qv/engine/plugin_image.h"
#include "qv/engine/plugin_rwbs.h"
#include "qv/engine/rfc3339_instant.h"

#include <memory>

namespace {

// The lowest contract whose items have each slot. A plug-in built for 3 passes the tests for 2 and
// 3 but not for 4, so image() is not called on it; calling a slot that an older object lacks would
// be undefined behaviour.
constexpr unsigned int first_with_locate = 2;
constexpr unsigned int first_with_entry_details = 3;
constexpr unsigned int first_with_image = 4;
constexpr unsigned int first_with_damage = 5;

} // namespace

plugin_item::plugin_item(plugin_context context) : context_(std::move(context)) {}

plugin_item::~plugin_item()
{
    // Null when take() was never called, as when find() drops its unused wrapper.
    if (item_)
        item_->destroy();
}

void plugin_item::destroy()
{
    delete this;
}

const char* plugin_item::name()
{
    return item_->name();
}

qv::enumerator<qv::item>* plugin_item::children()
{
    // Allocated before the plug-in is asked, so that a failed allocation cannot leak an enumerator
    // already handed over. If the item lists nothing, the empty wrapper goes away on return.
    auto own_children = std::make_unique<plugin_ei>(context_);
    if (qv::enumerator<qv::item>* listed = item_->children()) {
        trace("plugin_item::children: item returns children\n");
        own_children->take(listed);
        return own_children.release();
    }
    // The opened contents belong to the plug-in that opened the item and carry its callbacks.
    if (qv::enumerator<qv::item>* opened = context_.engine->open(item_)) {
        trace("plugin_item::children: enter operation succeeded\n");
        return opened;
    }
    try {
        trace("plugin_item::children: returning item's rwbs\n");
        // Asks the plug-in's item directly rather than through rwbs(), so enum_rwbs gets the
        // unwrapped blocks along with the callbacks.
        qv::enumerator<qv::rwb>* raw = item_->rwbs();
        // A link has neither contents nor data: the row says so, and nothing failed.
        if (!raw && link_target())
            return nullptr;
        qv::destroyable_ptr<qv::enumerator<qv::rwb>> blocks(raw);
        return new enum_rwbs(blocks, context_.callbacks);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::plugins, e);
        return nullptr;
    }
}

qv::icon* plugin_item::icon()
{
    return item_->icon();
}

qv::enumerator<qv::rwb>* plugin_item::rwbs()
{
    qv::enumerator<qv::rwb>* blocks = item_->rwbs();
    if (!blocks)
        return nullptr;
    // Guards the blocks while the wrapper is allocated: if new throws, they are destroyed here.
    // Once the wrapper exists, release() gives them up, since destroying them here too would pull
    // them from under it.
    std::unique_ptr<qv::enumerator<qv::rwb>, qv::delete_destroyable> owned(blocks);
    auto* wrapped = new plugin_rwbs(blocks, context_.callbacks);
    owned.release();
    return wrapped;
}

const char* plugin_item::open_with()
{
    return item_->open_with();
}

bool plugin_item::is_folder()
{
    return item_->is_folder();
}

unsigned long long plugin_item::size()
{
    return item_->size();
}

const char* plugin_item::modified()
{
    return item_->modified();
}

qv::extents* plugin_item::extents()
{
    return item_->extents();
}

qv::item_flags plugin_item::flags()
{
    return item_->flags();
}

qv::item* plugin_item::find(qv::find_key key)
{
    // Made before the search for the same reason as in children(): nothing found can be lost to a
    // failed allocation.
    auto wrapper = std::make_unique<plugin_item>(context_);
    qv::item* found = item_->find(key);
    if (!found)
        return nullptr;
    wrapper->take(found);
    return wrapper.release();
}

void plugin_item::refresh()
{
    item_->refresh();
}

const char* plugin_item::path_pattern()
{
    return item_->path_pattern();
}

const char* plugin_item::locate(unsigned int space, unsigned long long offset,
                                qv::progress* progress, qv::place_kind* kind)
{
    *kind = qv::place_unknown;
    if (!built_for(first_with_locate))
        return nullptr;
    return item_->locate(space, offset, progress, kind);
}

bool plugin_item::time(qv::time_kind kind, qv::instant* at)
{
    if (built_for(first_with_entry_details))
        return item_->time(kind, at);
    // An older item can give only its modification time; for any other kind the && stops first,
    // and at is left untouched.
    return kind == qv::time_modified && rfc3339_instant(item_->modified(), at);
}

bool plugin_item::mode(unsigned int* mode)
{
    // The version test has to stand first, since && then skips the call; on false from it, *mode
    // keeps the caller's value.
    return built_for(first_with_entry_details) && item_->mode(mode);
}

bool plugin_item::owner(unsigned long long* user, unsigned long long* group)
{
    return built_for(first_with_entry_details) && item_->owner(user, group);
}

bool plugin_item::identifier(unsigned long long* number, unsigned int* sequence)
{
    return built_for(first_with_entry_details) && item_->identifier(number, sequence);
}

const char* plugin_item::link_target()
{
    return built_for(first_with_entry_details) ? item_->link_target() : nullptr;
}

qv::item_state plugin_item::state()
{
    // Passes the plug-in's item itself, whose icon() slot exists in older contracts too.
    return built_for(first_with_entry_details) ? item_->state() : icon_state(*item_);
}

qv::image_info* plugin_item::image()
{
    if (!built_for(first_with_image))
        return nullptr;
    qv::image_info* image = item_->image();
    if (!image)
        return nullptr;
    // The same guard as in rwbs(), here for the image while its wrapper is allocated.
    std::unique_ptr<qv::image_info, qv::delete_destroyable> owned(image);
    auto* wrapped = new plugin_image(image, context_.callbacks);
    owned.release();
    return wrapped;
}

const char* plugin_item::damage()
{
    // A plug-in built for contract 4 has image() but not this slot: 4 >= 5 fails, and the answer
    // is null.
    return built_for(first_with_damage) ? item_->damage() : nullptr;
}
