/*
 * Tries an image as LVM2, then as an APFS pool, then as a locked volume, and returns the first
 * match.
 */
#include "volume_probe.h"

#include "apfs_pool.h"
#include "locked_volume.h"
#include "lvm_disk.h"

probed_volume probe_volume(const std::shared_ptr<tsk_image>& image)
{
    if (auto lvm = std::make_shared<lvm_disk>(image); lvm->add(0, image->size())) {
        image->places().set_volumes(
            {{0, image->size(), std::string(), volume_place::content::nested, lvm}}, false);
        return {lvm->folder_of(image), image->size()};
    }
    pool_listing pool = open_pool(image, 0);
    if (pool.volumes)
        return {std::move(pool.volumes), pool.end};
    volume_lock lock = lock_at(*image, 0);
    // An image that matches none of the three yields the default result: null items and end 0.
    if (lock.kind == lock_kind::none)
        return {};
    return {std::make_shared<locked_volume>(image, std::move(lock)), image->size()};
}
