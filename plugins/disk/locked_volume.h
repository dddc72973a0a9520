// An encrypted volume as the source of a folder's items: unlocked with a password the first time
// its items are asked for, and then read as a disk image of its own. A prompt cancelled, a
// volume of a kind not opened here or one that cannot be read give one row that says why.
#pragma once

#include "folder_source.h"
#include "tsk_image.h"
#include "volume_lock.h"

#include <memory>
#include <mutex>
#include <string>

class locked_volume final : public folder_source {
public:
    // Bytes [start, start + length) of image; where names the volume in prompts and traces
    // ("disk.img" or "partition 2 of disk.img").
    locked_volume(std::shared_ptr<tsk_image> image, unsigned long long start,
                  unsigned long long length, volume_lock lock, std::string where);

    qv::enumerator<qv::item>* children() const override;

private:
    // The unlocked volume, or the text of the row that says why there is none.
    void unlock() const;
    qv::enumerator<qv::item>* notice(const std::string& text) const;

    std::shared_ptr<tsk_image> image_;
    unsigned long long start_;
    unsigned long long length_;
    volume_lock lock_;
    std::string where_;
    mutable std::mutex busy_;
    mutable bool tried_ = false;
    mutable std::shared_ptr<tsk_image> unlocked_;
    mutable std::string failure_;
};
