/*
 * Shows one store of a shadow_volume as a folder, named from the store's recorded facts without
 * opening it. The first children() call opens the file system through store_file_system(), which
 * wraps the store's bytes in a tsk_image of their own. locate() uses only what has been opened
 * that way and never opens the store itself.
 */
#include "shadow_copy_item.h"

#include "folder_enum.h"
#include "image_places.h"
#include "list_enum.h"

// Shared with the local files plug-in.
#include "path_pattern.h"
#include "rfc3339_utc.h"

namespace {

// "Shadow copy 2013-12-03 06:35:09 UTC"; the seconds alone for a time gmtime cannot break down.
std::string time_name(const timespec& created)
{
    tm utc{};
    char text[64] = {};
    if (!gmtime_r(&created.tv_sec, &utc) ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc) == 0)
        return "Shadow copy " + std::to_string(created.tv_sec);
    return std::string("Shadow copy ") + text;
}

} // namespace

// Depends on the order in which the members are declared: facts() needs volume_ and index_, and
// name_ needs time_name_.
shadow_copy_item::shadow_copy_item(std::shared_ptr<const shadow_volume> volume,
                                   std::size_t index, std::shared_ptr<tsk_image> image,
                                   std::string above)
    : volume_(std::move(volume)), index_(index), live_image_(std::move(image)),
      above_(std::move(above)), time_name_(time_name(facts().created)),
      name_(time_name_ + " (" + facts().identifier + ")"), modified_(rfc3339_utc(facts().created))
{
}

const std::shared_ptr<file_system>& shadow_copy_item::store_file_system()
{
    if (opened_)
        return fs_;
    // Set before the attempt, so that a failure is remembered too: later calls return the null fs_
    // without a second try or trace.
    opened_ = true;
    std::shared_ptr<tsk_image> image = tsk_image::open(
        volume_->store_bytes(index_), live_image_->name() + ", " + time_name_,
        live_image_->callbacks());
    fs_ = image ? file_system::open(image, 0) : nullptr;
    if (!fs_) {
        // Traced through the live image, because the store's own image may be null here.
        live_image_->trace_tsk_error(time_name_ + " holds no file system that can be read");
        return fs_;
    }
    const unsigned long long size = image->size();
    // The whole store counts as one file system volume, with a path such as "/2/Shadow copy ...".
    image->places().set_volumes(
        {{0, size, above_ + '/' + name_, volume_place::content::file_system}}, false);
    return fs_;
}

qv::enumerator<qv::item>* shadow_copy_item::children()
{
    const std::shared_ptr<file_system>& fs = store_file_system();
    if (!fs)
        return new list_enum<qv::item>({});
    auto root = std::make_shared<const folder_chain>(folder_chain{fs->info()->root_inum, nullptr});
    return folder_enum::list(fs, std::move(root));
}

const char* shadow_copy_item::path_pattern()
{
    // The time may be followed by a space and more text (the identifier), then by a slash or the
    // end. "/Shadow copy T", "/Shadow copy T (id)" and "/Shadow copy T/x" match, but "/Shadow copy
    // Tx" does not, because of the last lookahead.
    text_ = "?RE?/" + regex_escaped(time_name_) + "(?: [^/]*)?(?:/\\z)?(?![^/])";
    return text_.c_str();
}

const char* shadow_copy_item::locate(unsigned int space, unsigned long long offset,
                                     qv::progress* progress, qv::place_kind* kind)
{
    *kind = qv::place_unknown;
    if (!opened_ || !fs_)
        return nullptr;
    return locate_in(fs_->shared_image(), space, offset, progress, kind, text_);
}

bool shadow_copy_item::time(qv::time_kind kind, qv::instant* at)
{
    if (kind != qv::time_modified && kind != qv::time_created)
        return false;
    at->seconds = facts().created.tv_sec;
    at->nanoseconds = static_cast<unsigned int>(facts().created.tv_nsec);
    return true;
}
