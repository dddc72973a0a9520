/*
 * Collects the physical volumes of an image, joins them into volume groups when first asked, and
 * opens logical volumes as images inside that image. Questions about groups go through groups(),
 * which builds them once from physical_, so the add() calls have to come first. volume_image()
 * opens a volume on demand and caches it in images_, under the same indexes as groups_. find()
 * goes from an image offset to the piece that covers it, then into the volume's own places.
 */
#include "lvm_disk.h"

#include "image_contents.h"
#include "lvm_items.h"
#include "lvm_volume.h"
#include "notice_item.h"

// Shared with the local files plug-in.
#include "single_enum.h"

namespace {

// Volume groups inside the logical volumes of other groups, to this depth. A crafted image can
// nest them as deep as its size allows, each inside the last, and a locate would go down all of
// them at once.
constexpr std::size_t max_depth = 8;

// The volume group of one physical volume, as a folder.
class group_source final : public folder_source {
public:
    group_source(std::shared_ptr<tsk_image> image, std::shared_ptr<lvm_disk> disk,
                 std::size_t physical)
        : image_(std::move(image)), disk_(std::move(disk)), physical_(physical)
    {
    }

    qv::enumerator<qv::item>* children() const override
    {
        // Looked up only now: the constructor runs while partitions are still being added, and
        // asking then would fix the groups too early.
        const std::optional<std::size_t> index = disk_->group_of_member(physical_);
        if (!index)
            return new single_enum<qv::item>(new notice_item(
                "LVM2 physical volume without a volume group that can be read here"));
        return new single_enum<qv::item>(new lvm_group_item(image_, disk_, *index));
    }

private:
    std::shared_ptr<tsk_image> image_;
    std::shared_ptr<lvm_disk> disk_;
    std::size_t physical_;
};

} // namespace

// Only the bytes are shared. The image's places keep this object, so holding the image here would
// make a cycle that frees neither.
lvm_disk::lvm_disk(const std::shared_ptr<tsk_image>& image)
    : bytes_(image->bytes()), nested_too_deep_(image->depth() >= max_depth)
{
}

bool lvm_disk::add(unsigned long long start, unsigned long long length)
{
    if (nested_too_deep_)
        return false;
    std::optional<lvm_label> label = read_lvm_label(*bytes_, start, length);
    if (!label)
        return false;
    physical_.push_back({start, length, std::move(*label)});
    return true;
}

const std::vector<lvm_group>& lvm_disk::groups() const
{
    // images_ gets its shape together with groups_, so volume_image() can index it. A physical
    // volume added after this would belong to no group.
    std::call_once(made_, [this] {
        groups_ = lvm_groups(physical_);
        images_.resize(groups_.size());
        for (std::size_t i = 0; i < groups_.size(); ++i)
            images_[i].resize(groups_[i].volumes.size());
    });
    return groups_;
}

std::optional<std::size_t> lvm_disk::group_of_member(std::size_t physical) const
{
    const std::vector<lvm_group>& all = groups();
    for (std::size_t g = 0; g < all.size(); ++g)
        for (const std::size_t member : all[g].members)
            if (member == physical)
                return g;
    return std::nullopt;
}

std::shared_ptr<const folder_source> lvm_disk::folder_of(const std::shared_ptr<tsk_image>& image)
{
    // Needs a successful add() just before, as the last element is the one meant.
    return std::make_shared<const group_source>(image, shared_from_this(), physical_.size() - 1);
}

std::shared_ptr<tsk_image> lvm_disk::volume_image(const std::shared_ptr<tsk_image>& image,
                                                  std::size_t group, std::size_t volume) const
{
    const lvm_group& vg = groups().at(group);
    const lvm_logical& lv = vg.volumes.at(volume);
    std::lock_guard<std::mutex> hold(images_lock_);
    // A reference to the slot, so the assignment below caches the image. A failed open leaves it
    // null, and the next call tries again.
    std::shared_ptr<tsk_image>& opened = images_[group][volume];
    if (opened)
        return opened;
    auto bytes = std::make_shared<const lvm_volume>(bytes_, lv.pieces, lv.size);
    opened = tsk_image::open_inside(image, bytes, bytes, vg.name + "/" + lv.name);
    if (!opened) {
        tsk_error_reset();
        image->trace("the logical volume " + vg.name + "/" + lv.name + " cannot be read");
        return nullptr;
    }
    // Its layout, for locate, is learnt by reading what it holds.
    if (const image_contents contents = read_contents(opened); contents.items)
        contents.items->destroy();
    return opened;
}

std::optional<std::size_t> lvm_disk::physical_at(unsigned long long offset) const
{
    // Subtracting avoids an overflow of start + length. With start 1048576 and length 4096, offset
    // 1052671 is inside (4095) and 1052672 is not.
    for (std::size_t i = 0; i < physical_.size(); ++i)
        if (offset >= physical_[i].start && offset - physical_[i].start < physical_[i].length)
            return i;
    return std::nullopt;
}

place lvm_disk::find(const std::shared_ptr<tsk_image>& image, unsigned long long offset,
                     qv::progress& progress) const
{
    const std::optional<std::size_t> physical = physical_at(offset);
    const std::optional<std::size_t> group = physical ? group_of_member(*physical) : std::nullopt;
    if (!group)
        return {qv::place_metadata, std::string()};
    const lvm_group& vg = groups()[*group];
    // data[m] belongs to members[m]; what lies before the first extent is LVM's own header and
    // metadata.
    for (std::size_t m = 0; m < vg.members.size(); ++m)
        if (vg.members[m] == *physical && offset < vg.data[m].first)
            return {qv::place_metadata, std::string()};
    for (std::size_t v = 0; v < vg.volumes.size(); ++v)
        for (const lvm_piece& piece : vg.volumes[v].pieces) {
            if (offset < piece.outer || offset - piece.outer >= piece.length)
                continue;
            const std::shared_ptr<tsk_image> volume = volume_image(image, *group, v);
            if (!volume)
                return {};
            // From image offset to volume offset: with logical 4194304 and outer 9437184, offset
            // 9437696 becomes 4194304 + 512 = 4194816.
            place found =
                volume->places().find(volume, piece.logical + (offset - piece.outer), progress);
            if (found.kind != qv::place_unknown)
                found.path.insert(0, '/' + vg.name + '/' + vg.volumes[v].name);
            return found;
        }
    return {qv::place_unallocated, '/' + vg.name};
}
