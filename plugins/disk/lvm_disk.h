// The LVM2 physical volumes of one image and the volume groups they make. The partitions (or the
// whole image) are added while the image is listed; the groups are made when one of them is first
// entered, from every physical volume of the image, so that a group spread over several
// partitions shows all its logical volumes. It also tells what lies at an offset of a physical
// volume, for locate.
#pragma once

#include "folder_source.h"
#include "image_places.h"
#include "lvm_group.h"
#include "tsk_image.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class lvm_disk final : public nested_places, public std::enable_shared_from_this<lvm_disk> {
public:
    // It reads image's bytes and does not keep image itself open (image's places keep it).
    explicit lvm_disk(const std::shared_ptr<tsk_image>& image);

    // Whether [start, start + length) of the image holds a physical volume, which is then kept.
    // Called only while the image is listed, before any other call.
    bool add(unsigned long long start, unsigned long long length);
    // How many physical volumes were added.
    std::size_t size() const { return physical_.size(); }
    // The items of the physical volume added last: the folder of its volume group, found when
    // they are first asked for. image is the image it was made for, which the items keep open.
    std::shared_ptr<const folder_source> folder_of(const std::shared_ptr<tsk_image>& image);

    place find(const std::shared_ptr<tsk_image>& image, unsigned long long offset,
               qv::progress& progress) const override;

    // The image of a volume of a group; null, with a trace, when TSK cannot open it.
    std::shared_ptr<tsk_image> volume_image(const std::shared_ptr<tsk_image>& image,
                                            std::size_t group, std::size_t volume) const;
    const lvm_group& group(std::size_t index) const { return groups()[index]; }

    // The group of the physical volume added as the given one; none when no text describes it.
    std::optional<std::size_t> group_of_member(std::size_t physical) const;

private:
    const std::vector<lvm_group>& groups() const;
    // The physical volume that holds offset of the image.
    std::optional<std::size_t> physical_at(unsigned long long offset) const;

    std::shared_ptr<const byte_source> bytes_;
    bool nested_too_deep_;
    std::vector<lvm_physical> physical_;
    // Made once, on the first question after the image was listed.
    mutable std::once_flag made_;
    mutable std::vector<lvm_group> groups_;
    // The images of the volumes, by group and volume, opened when they are first asked for.
    mutable std::mutex images_lock_;
    mutable std::vector<std::vector<std::shared_ptr<tsk_image>>> images_;
};
