/*
 * Shows volume groups and their logical volumes as rows. A group row delegates to volume_list,
 * which gives readable volumes an item of their own and refused ones a notice. A volume row asks
 * the disk for the volume's image only when it is entered, and finds its layout by group and
 * volume index each time.
 */
#include "lvm_items.h"

#include "extent_list.h"
#include "image_contents.h"
#include "image_places.h"
#include "list_enum.h"
#include "notice_item.h"
#include "partition_item.h"
#include "size_text.h"

// Shared with the local files plug-in.
#include "path_pattern.h"
#include "single_enum.h"

qv::enumerator<qv::item>* volume_list::children() const
{
    const lvm_group& group = disk_->group(group_);
    std::vector<qv::item*> items;
    for (std::size_t v = 0; v < group.volumes.size(); ++v) {
        // v counts refused volumes too, as volume_image() uses the same index.
        const lvm_logical& volume = group.volumes[v];
        if (volume.refusal.empty())
            items.push_back(new lvm_volume_item(image_, disk_, group_, v));
        else
            items.push_back(new notice_item(volume.name + " (" + size_text(volume.size) + "): " +
                                            volume.refusal));
    }
    return new list_enum<qv::item>(std::move(items));
}

// image and disk are copied, not moved, because the later initializers and the body still use
// them.
lvm_group_item::lvm_group_item(std::shared_ptr<tsk_image> image, std::shared_ptr<lvm_disk> disk,
                               std::size_t group)
    : image_(image), volumes_(image, disk, group), name_(disk->group(group).name)
{
    for (const auto& [start, end] : disk->group(group).data) {
        // data holds begin and end, while ranges are offset and length: (2097152, 10485760)
        // becomes 2097152 and 8388608.
        data_.emplace_back(start, end - start);
        size_ += end - start;
    }
}

qv::extents* lvm_group_item::extents()
{
    return new extent_list(image_->extent_space(), image_->outer_ranges(data_));
}

const char* lvm_group_item::path_pattern()
{
    // For vg0 this matches "/vg0", a final "/vg0/" and the start of "/vg0/root", but not "/vg01".
    // The member keeps the returned pointer valid until the next call.
    pattern_ = "?RE?/" + regex_escaped(name_) + "(?:/\\z)?(?![^/])";
    return pattern_.c_str();
}

const char* lvm_group_item::locate(unsigned int space, unsigned long long offset,
                                   qv::progress* progress, qv::place_kind* kind)
{
    return locate_in(image_, space, offset, progress, kind, place_);
}

lvm_volume_item::lvm_volume_item(std::shared_ptr<tsk_image> image, std::shared_ptr<lvm_disk> disk,
                                 std::size_t group, std::size_t volume)
    : image_(std::move(image)), disk_(std::move(disk)), group_(group), volume_(volume)
{
    // The parameter volume hides the method, hence this->. The method needs disk_ and both indexes
    // already set.
    name_ = this->volume().name + " (" + size_text(this->volume().size) + ")";
}

qv::enumerator<qv::item>* lvm_volume_item::children()
{
    const std::shared_ptr<tsk_image> image = disk_->volume_image(image_, group_, volume_);
    if (!image)
        return new single_enum<qv::item>(new notice_item("the volume cannot be read"));
    image_contents contents = read_contents(image);
    if (contents.items)
        return contents.items;
    const unsigned long long size = image->size();
    return new single_enum<qv::item>(new partition_item(
        image, nullptr, 0, size, volume().name + " (" + size_text(size) + ")", volume().name));
}

unsigned long long lvm_volume_item::size()
{
    return volume().size;
}

qv::extents* lvm_volume_item::extents()
{
    byte_ranges ranges;
    // The ranges follow the order of the volume's bytes, which may differ from their order in the
    // image.
    for (const lvm_piece& piece : volume().pieces)
        ranges.emplace_back(piece.outer, piece.length);
    return new extent_list(image_->extent_space(), image_->outer_ranges(std::move(ranges)));
}

const char* lvm_volume_item::path_pattern()
{
    // The optional part takes the size after the name, so "/root" and "/root (...)" both match,
    // but "/root2" does not.
    pattern_ = "?RE?/" + regex_escaped(volume().name) + "(?: [^/]*)?(?:/\\z)?(?![^/])";
    return pattern_.c_str();
}

const char* lvm_volume_item::locate(unsigned int space, unsigned long long offset,
                                    qv::progress* progress, qv::place_kind* kind)
{
    return locate_in(image_, space, offset, progress, kind, place_);
}
