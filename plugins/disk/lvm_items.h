// The logical volumes of a volume group as items: each readable one a folder that holds what a
// disk would (its partitions or its file system), the others rows that say why they are not read.
#pragma once

#include "folder_source.h"
#include "lvm_disk.h"
#include "tsk_image.h"

#include "folder_row.h"

#include <qv/item.h>

#include <memory>
#include <string>

// The volumes of group index of disk, whose physical volumes lie in image.
class volume_list final : public folder_source {
public:
    volume_list(std::shared_ptr<tsk_image> image, std::shared_ptr<lvm_disk> disk,
                std::size_t group)
        : image_(std::move(image)), disk_(std::move(disk)), group_(group)
    {
    }

    qv::enumerator<qv::item>* children() const override;

private:
    std::shared_ptr<tsk_image> image_;
    std::shared_ptr<lvm_disk> disk_;
    std::size_t group_;
};

// A volume group, named by its name, as the folder of its volumes.
class lvm_group_item final : public folder_row {
public:
    // The group of index of disk, whose physical volumes lie in image.
    lvm_group_item(std::shared_ptr<tsk_image> image, std::shared_ptr<lvm_disk> disk,
                   std::size_t group);

    const char* name() override { return name_.c_str(); }
    qv::enumerator<qv::item>* children() override { return volumes_.children(); }
    // What its physical volumes in this image hold.
    unsigned long long size() override { return size_; }
    // Where the extents of its physical volumes lie in the outermost image.
    qv::extents* extents() override;
    // "/<name>" followed by nothing or a slash.
    const char* path_pattern() override;
    const char* locate(unsigned int space, unsigned long long offset, qv::progress* progress,
                       qv::place_kind* kind) override;
    void destroy() override { delete this; }

private:
    ~lvm_group_item() = default;

    std::shared_ptr<tsk_image> image_;
    volume_list volumes_;
    std::string name_;
    byte_ranges data_;
    unsigned long long size_ = 0;
    std::string pattern_;
    std::string place_;  // backs the last locate() result
};

// One readable logical volume, named "<name> (<size>)".
class lvm_volume_item final : public folder_row {
public:
    lvm_volume_item(std::shared_ptr<tsk_image> image, std::shared_ptr<lvm_disk> disk,
                    std::size_t group, std::size_t volume);

    const char* name() override { return name_.c_str(); }
    // What the volume holds, read when it is entered; its bytes as one file when TSK finds no
    // partition table or file system in it.
    qv::enumerator<qv::item>* children() override;
    unsigned long long size() override;
    // Where the volume's pieces lie in the outermost image.
    qv::extents* extents() override;
    // "/<name>" followed by the rest of the row's name or nothing.
    const char* path_pattern() override;
    const char* locate(unsigned int space, unsigned long long offset, qv::progress* progress,
                       qv::place_kind* kind) override;
    void destroy() override { delete this; }

private:
    ~lvm_volume_item() = default;
    const lvm_logical& volume() const { return disk_->group(group_).volumes[volume_]; }

    std::shared_ptr<tsk_image> image_;
    std::shared_ptr<lvm_disk> disk_;
    std::size_t group_;
    std::size_t volume_;
    std::string name_;
    std::string pattern_;
    std::string place_;  // backs the last locate() result
};
