// One shadow copy store of an NTFS volume, as a folder beside the volume's live files: the
// store's file system as it was when the copy was made. It is named by its creation time in UTC
// and its identifier ("Shadow copy 2013-12-03 06:35:09 UTC (600f0b69-5bdf-11e3-9d6c-...)");
// its files' extents lie in a space of the store's own.
#pragma once

#include "file_system.h"
#include "shadow_volume.h"

#include "folder_row.h"

#include <qv/item.h>

#include <memory>
#include <string>

class shadow_copy_item final : public folder_row {
public:
    // Store index of volume, listed among the live entries of the file system in image whose
    // path, in the container, is above ("/2" for a partition, "" for an image it fills).
    shadow_copy_item(std::shared_ptr<const shadow_volume> volume, std::size_t index,
                     std::shared_ptr<tsk_image> image, std::string above);

    const char* name() override { return name_.c_str(); }
    // The root folder of the store's file system; empty, with a trace, when TSK reads none.
    qv::enumerator<qv::item>* children() override;
    unsigned long long size() override { return facts().size; }
    // The creation time.
    const char* modified() override { return modified_.empty() ? nullptr : modified_.c_str(); }
    qv::extents* extents() override { return nullptr; }
    // "/Shadow copy <time>", followed by the rest of the name or nothing.
    const char* path_pattern() override;
    // What lies at offset of the store's space, once the store has been entered.
    const char* locate(unsigned int space, unsigned long long offset, qv::progress* progress,
                       qv::place_kind* kind) override;
    // The creation time, as modified and created.
    bool time(qv::time_kind kind, qv::instant* at) override;
    void destroy() override { delete this; }

private:
    ~shadow_copy_item() = default;

    const shadow_volume::store_facts& facts() const { return volume_->stores()[index_]; }
    // The store's file system, opened on the first call; null when TSK reads none.
    const std::shared_ptr<file_system>& store_file_system();

    std::shared_ptr<const shadow_volume> volume_;
    std::size_t index_;
    std::shared_ptr<tsk_image> live_image_;
    std::string above_;
    std::string time_name_;  // "Shadow copy 2013-12-03 06:35:09 UTC"
    std::string name_;
    std::string modified_;
    std::shared_ptr<file_system> fs_;
    bool opened_ = false;
    std::string text_;  // backs the last path_pattern() or locate()
};
