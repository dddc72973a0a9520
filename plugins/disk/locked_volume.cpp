/*
 * Turns an encrypted image into a listing: a refusal recorded in the lock is shown without asking,
 * otherwise unlock() runs and leaves either unlocked_ or a text in failure_. The decrypted volume
 * is opened as a disk image and handed to read_contents(). Both results stay in mutable members
 * for later listings, except that a cancelled check clears tried_ and so brings the prompt back.
 */
#include "locked_volume.h"

#include "crypt_volume.h"
#include "image_contents.h"
#include "notice_item.h"
#include "partition_item.h"
#include "password_prompt.h"
#include "range_rwb.h"
#include "size_text.h"

// Shared with the local files plug-in.
#include "single_enum.h"

locked_volume::locked_volume(std::shared_ptr<tsk_image> image, volume_lock lock)
    : image_(std::move(image)), lock_(std::move(lock))
{
}

qv::enumerator<qv::item>* locked_volume::children() const
{
    if (!lock_.refusal.empty()) {
        image_->trace("the image is a " + lock_.refusal);
        return notice(lock_.refusal);
    }
    if (!tried_)
        unlock();
    if (!unlocked_)
        return notice(failure_);
    image_contents contents = read_contents(unlocked_);
    // Null items leave the unlocked bytes to be offered below as one item from 0 to size().
    if (contents.items)
        return contents.items;
    const std::string kind = name_of(lock_.kind);
    unlocked_->trace("the unlocked " + kind +
                     " volume holds no partition table or file system that can be read");
    const unsigned long long size = unlocked_->size();
    return new single_enum<qv::item>(new partition_item(
        unlocked_, nullptr, 0, size, kind + " volume, unlocked (" + size_text(size) + ")",
        kind + " volume"));
}

void locked_volume::unlock() const
{
    // Set before the prompt so that the ways out below count as final; only a cancelled check
    // takes it back.
    tried_ = true;
    const std::string kind = name_of(lock_.kind);
    password_prompt prompt(image_->callbacks(), "the " + kind + " volume " + image_->name(),
                           password_kind(lock_.kind));
    while (const char* password = prompt.next()) {
        block_ptr block(new range_rwb(image_, 0, image_->size(), image_->name()));
        unlock_attempt attempt = unlock_volume(lock_.kind, block, password);
        if (attempt.volume) {
            unlocked_ = tsk_image::open(attempt.volume, image_->name(), image_->callbacks());
            if (!unlocked_) {
                // The password was accepted by now, so this ends the loop too; the library's
                // stored error is cleared lest a later call seem to have caused it.
                tsk_error_reset();
                failure_ = kind + " volume, unlocked but empty";
            }
            return;
        }
        if (attempt.cancelled) {
            // Not a verdict on the volume: the next look asks again.
            tried_ = false;
            failure_ = kind + " volume, locked: the check of the password was cancelled";
            return;
        }
        // A wrong password passes this test as well and loops to prompt.next(), whose null ends
        // the loop.
        if (!attempt.wrong_password) {
            image_->trace("the " + kind + " volume cannot be read: " + attempt.error);
            failure_ = kind + " volume: cannot be read";
            return;
        }
    }
    image_->trace("no password given for the " + kind + " volume; it is not read");
    failure_ = kind + " volume, locked: no password given";
}

qv::enumerator<qv::item>* locked_volume::notice(const std::string& text) const
{
    return new single_enum<qv::item>(new notice_item(text));
}
