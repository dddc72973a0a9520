/*
 * Presents a stretch of an image in one of three forms: a folder filled by a source, the root
 * folder of a file system, or a plain file with one block of bytes. Which pointer the constructor
 * set decides it, and children, icon and rwbs must agree on that choice.
 */
#include "partition_item.h"

#include "extent_list.h"
#include "image_places.h"
#include "range_rwb.h"
#include "volume_root.h"

// Shared with the local files plug-in.
#include "named_icon.h"
#include "path_pattern.h"
#include "single_enum.h"

partition_item::partition_item(std::shared_ptr<tsk_image> image, std::shared_ptr<file_system> fs,
                               unsigned long long start, unsigned long long length,
                               std::string name, std::string index)
    : image_(std::move(image)), fs_(std::move(fs)), start_(start), length_(length),
      name_(std::move(name)), index_(std::move(index))
{
}

partition_item::partition_item(std::shared_ptr<tsk_image> image, unsigned long long start,
                               unsigned long long length, std::string name, std::string index,
                               std::shared_ptr<const folder_source> source)
    : image_(std::move(image)), source_(std::move(source)), start_(start), length_(length),
      name_(std::move(name)), index_(std::move(index))
{
}

qv::enumerator<qv::item>* partition_item::children()
{
    if (source_)
        return source_->children();
    if (!fs_)
        return nullptr;
    // The index, not the full name, begins the path given to the volume's root.
    return list_volume_root(fs_, '/' + index_, start_, length_);
}

qv::icon* partition_item::icon()
{
    return new named_icon(is_folder() ? "folder.xpm" : "file.xpm");
}

qv::enumerator<qv::rwb>* partition_item::rwbs()
{
    if (is_folder())
        return nullptr;
    return new single_enum<qv::rwb>(new range_rwb(image_, start_, length_, name_));
}

qv::extents* partition_item::extents()
{
    // The range is relative to the image, so outer_ranges translates it into the space that
    // extent_space names.
    return new extent_list(image_->extent_space(), image_->outer_ranges({{start_, length_}}));
}

const char* partition_item::locate(unsigned int space, unsigned long long offset,
                                   qv::progress* progress, qv::place_kind* kind)
{
    return locate_in(image_, space, offset, progress, kind, place_);
}

const char* partition_item::path_pattern()
{
    // With index 2 this matches "/2" and "/2 Linux (64 MiB)" but not "/20", as a slash or the end
    // must follow. A final slash is taken only at the very end; otherwise it stays for the rest of
    // the path.
    pattern_ = "?RE?/" + regex_escaped(index_) + "(?: [^/]*)?(?:/\\z)?(?![^/])";
    return pattern_.c_str();
}
