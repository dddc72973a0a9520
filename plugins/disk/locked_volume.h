// An image that is an encrypted volume, as the source of its items: unlocked with a password the
// first time they are asked for, and then read as a disk image of its own. A prompt cancelled, a
// volume of a kind not opened here or one that cannot be read give one row that says why. No lock
// is held while the user is asked: the worker that waits for the answer may serve other work.
#pragma once

#include "folder_source.h"
#include "tsk_image.h"
#include "volume_lock.h"

#include <memory>
#include <string>

class locked_volume final : public folder_source {
public:
    locked_volume(std::shared_ptr<tsk_image> image, volume_lock lock);

    qv::enumerator<qv::item>* children() const override;

private:
    // Asks for the password until the volume is unlocked (unlocked_), or sets the text of the
    // row that says why it is not (failure_).
    void unlock() const;
    qv::enumerator<qv::item>* notice(const std::string& text) const;

    std::shared_ptr<tsk_image> image_;
    volume_lock lock_;
    mutable bool tried_ = false;
    mutable std::shared_ptr<tsk_image> unlocked_;
    mutable std::string failure_;
};
