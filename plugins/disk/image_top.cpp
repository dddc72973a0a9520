/*
 * Wraps the top level of a tree so that its items can tell about the image they come from.
 * image_tops wraps the enumerator, whose next wraps each item as it is handed out; the wrapped
 * item answers image() itself and forwards the other questions. Ownership follows the wrapping:
 * destroying a wrapper destroys what it holds, and the media is shared by all of them.
 */
#include "image_top.h"

#include "image_record.h"

namespace {

class image_top_item final : public qv::item {
public:
    // Takes over item, which must not be null, as the forwarding calls use it without a test.
    image_top_item(qv::item* item, std::shared_ptr<const byte_source> media)
        : item_(item), media_(std::move(media))
    {
    }

    void destroy() override { delete this; }
    const char* name() override { return item_->name(); }
    // The children come back unwrapped, so image() is answered here for the top level only.
    qv::enumerator<qv::item>* children() override { return item_->children(); }
    qv::icon* icon() override { return item_->icon(); }
    qv::enumerator<qv::rwb>* rwbs() override { return item_->rwbs(); }
    const char* open_with() override { return item_->open_with(); }
    bool is_folder() override { return item_->is_folder(); }
    unsigned long long size() override { return item_->size(); }
    const char* modified() override { return item_->modified(); }
    qv::extents* extents() override { return item_->extents(); }
    qv::item_flags flags() override { return item_->flags(); }
    qv::item* find(qv::find_key key) override { return item_->find(key); }
    void refresh() override { item_->refresh(); }
    const char* path_pattern() override { return item_->path_pattern(); }
    const char* locate(unsigned int space, unsigned long long offset, qv::progress* progress,
        qv::place_kind* kind) override
    {
        return item_->locate(space, offset, progress, kind);
    }
    bool time(qv::time_kind kind, qv::instant* at) override { return item_->time(kind, at); }
    bool mode(unsigned int* mode) override { return item_->mode(mode); }
    bool owner(unsigned long long* user, unsigned long long* group) override
    {
        return item_->owner(user, group);
    }
    bool identifier(unsigned long long* number, unsigned int* sequence) override
    {
        return item_->identifier(number, sequence);
    }
    const char* link_target() override { return item_->link_target(); }
    qv::item_state state() override { return item_->state(); }
    // Each call makes a new record with its own share of the media.
    qv::image_info* image() override { return new image_record(media_); }

private:
    // Private, so that the object ends through destroy(), which takes the wrapped item with it.
    ~image_top_item() { item_->destroy(); }

    qv::item* item_;
    std::shared_ptr<const byte_source> media_;
};

class image_top_enum final : public qv::enumerator<qv::item> {
public:
    image_top_enum(qv::enumerator<qv::item>* items, std::shared_ptr<const byte_source> media)
        : items_(items), media_(std::move(media))
    {
    }

    void destroy() override { delete this; }
    qv::item* next() override
    {
        qv::item* item = items_->next();
        // Null marks the end of the wrapped enumerator and is passed on as it is.
        return item ? new image_top_item(item, media_) : nullptr;
    }

private:
    // Items already handed out are not touched here, since each wrapper owns its own.
    ~image_top_enum() { items_->destroy(); }

    qv::enumerator<qv::item>* items_;
    std::shared_ptr<const byte_source> media_;
};

} // namespace

qv::enumerator<qv::item>* image_tops(
    qv::enumerator<qv::item>* items, std::shared_ptr<const byte_source> media)
{
    return items ? new image_top_enum(items, std::move(media)) : nullptr;
}
