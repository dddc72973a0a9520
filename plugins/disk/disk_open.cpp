/*
 * Opens the first block of an item as a disk image. Container formats go straight to
 * open_container; otherwise segment_set gathers the raw image's segments, which are joined into
 * one segment_source for TSK to read. While a split image proves incomplete, the user is asked for
 * the next segment and the whole image is opened again over the longer set. info is destroyed only
 * on success, after the last lookup that needs it.
 */
#include "disk_open.h"

#include "archive_signature.h"
#include "container_open.h"
#include "image_contents.h"
#include "image_top.h"
#include "segment_source.h"
#include "split_name.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

// More segments than any split image has: a bound on the look-ups of siblings.
constexpr unsigned long max_segments = 100000;

// The segments of an image, found beside its first one.
class segment_set {
public:
    // The first block's name decides whether the image is split. If it does not parse, the set
    // stays at this one block and no sibling is looked up.
    segment_set(qv::open_info* info, qv::callbacks* cb, block_ptr first)
        : info_(info), cb_(cb), name_(split_name::parse(first->name()))
    {
        blocks_.push_back(std::move(first));
        if (name_)
            find_following();
    }

    const std::vector<block_ptr>& blocks() const { return blocks_; }
    bool split() const { return name_.has_value(); }
    // The name of the segment after the last one found.
    std::string next_name() const { return name_->with_number(name_->number + blocks_.size()); }
    // A segment is missing when the one after the next exists.
    bool gap() const
    {
        if (!split())
            return false;
        qv::rwb* after = first_of(info_->find_rwbs(after_next_name().c_str()));
        // Only the existence of the block counts, so it is released at once and the pointer is
        // merely compared with null afterwards.
        qv::delete_destroyable()(after);
        return after != nullptr;
    }
    // Asks the user for the next segment; false when they cancel.
    bool ask_for_next()
    {
        qv::rwb* picked = first_of(cb_->browse(next_name().c_str()));
        if (!picked || !usable(picked)) {
            qv::delete_destroyable()(picked);
            return false;
        }
        blocks_.emplace_back(picked);
        // Segments that follow the picked one may lie beside the image, so they are collected
        // without another prompt.
        find_following();
        return true;
    }

private:
    // With segments 1 to 3 in the set, next_name gives number 4 and this gives number 5. It needs
    // a parsed name, which gap checks first.
    std::string after_next_name() const
    {
        return name_->with_number(name_->number + blocks_.size() + 1);
    }
    void find_following()
    {
        // Stops at the first name that is not found or has no size, so the set never skips a
        // number.
        while (blocks_.size() < max_segments) {
            qv::rwb* next = first_of(info_->find_rwbs(next_name().c_str()));
            if (!next)
                return;
            if (!usable(next)) {
                next->destroy();
                return;
            }
            blocks_.emplace_back(next);
        }
    }

    qv::open_info* info_;
    qv::callbacks* cb_;
    std::optional<split_name> name_;
    std::vector<block_ptr> blocks_;
};

// image is null when TSK could not open the bytes or they are an archive. contents.items is then
// null too, so check it before using image.
struct opened {
    std::shared_ptr<tsk_image> image;
    image_contents contents;
    std::shared_ptr<const byte_source> bytes;
};

opened open_segments(const segment_set& segments, qv::callbacks* cb)
{
    auto bytes = std::make_shared<const segment_source>(segments.blocks());
    // Archives are turned down before TSK sees the bytes, and the result looks like that of a
    // failed open.
    if (looks_like_archive(*bytes))
        return {};
    std::shared_ptr<tsk_image> image =
        tsk_image::open(bytes, segments.blocks().front()->name(), cb);
    if (!image) {
        tsk_error_reset();
        return {};
    }
    return {image, read_contents(image), bytes};
}

// Either sign is enough: contents that end at 3000 when the segments hold 2000 bytes, or a file
// numbered one past the next. Needs an opened image.
bool short_of_segments(const segment_set& segments, const opened& image)
{
    return segments.split() && (image.contents.end > image.image->size() || segments.gap());
}

} // namespace

qv::enumerator<qv::item>* open_disk(qv::open_info* info, qv::callbacks* cb)
{
    qv::rwb* first = first_of(info->rwbs());
    if (!first)
        return nullptr;
    if (!usable(first) || first->size() == 0) {
        first->destroy();
        return nullptr;
    }
    // From here on head owns the block, so the returns below need not destroy it.
    block_ptr head(first);
    const image_format format = format_of(*head);
    if (format != image_format::raw)
        return open_container(format, head, info, cb);
    segment_set segments(info, cb, head);
    opened image = open_segments(segments, cb);
    while (image.contents.items && short_of_segments(segments, image)) {
        const std::string missing = segments.next_name();
        // The items are a bare pointer that assigning a new result would not release. They go
        // before the prompt, so a cancel can simply return null.
        image.contents.items->destroy();
        if (!segments.ask_for_next()) {
            image.image->trace(
                "segment " + missing
                + " of the split image is missing; without it the image cannot be read");
            return nullptr;
        }
        image = open_segments(segments, cb);
    }
    if (!image.contents.items)
        return nullptr;
    // Only an unsplit image can still be too short here, as the loop does not let a split one
    // through. It is shown all the same.
    if (image.contents.end > image.image->size())
        image.image->trace("the image ends before its contents do (" +
                           std::to_string(image.image->size()) + " of " +
                           std::to_string(image.contents.end) + " bytes)");
    info->destroy();
    return image_tops(image.contents.items, image.bytes);
}
