/*
 * Tries to read an image in a fixed order: as a volume system, as a file system at offset 0, then
 * as whatever probe_volume recognises. The first two also hand the layout to the image's places,
 * which later tell what lies at an offset.
 */
#include "image_contents.h"

#include "file_system.h"
#include "image_places.h"
#include "list_enum.h"
#include "volume_listing.h"
#include "volume_probe.h"
#include "volume_root.h"

#include <algorithm>

namespace {

unsigned long long file_system_end(const TSK_FS_INFO& fs)
{
    unsigned long long bytes = 0;
    // An overflow in either step gives the largest value, since a wrapped sum would look like an
    // early end.
    if (__builtin_mul_overflow(static_cast<unsigned long long>(fs.block_count), fs.block_size,
                               &bytes)
        || __builtin_add_overflow(bytes, static_cast<unsigned long long>(fs.offset), &bytes))
        return ~0ull;
    return bytes;
}

} // namespace

image_contents read_contents(const std::shared_ptr<tsk_image>& image)
{
    volume_listing volumes = list_volumes(image);
    if (!volumes.items.empty()) {
        image->places().set_volumes(std::move(volumes.places), true);
        return {new list_enum<qv::item>(std::move(volumes.items)), volumes.end};
    }
    std::shared_ptr<file_system> fs = file_system::open(image, 0);
    if (!fs) {
        tsk_error_reset();
        const probed_volume other = probe_volume(image);
        if (!other.items)
            return {};
        return {other.items->children(), other.end};
    }
    const unsigned long long end = file_system_end(*fs->info());
    // The stretch is clamped, the returned end is not: 100 MiB of file system in a 60 MiB image
    // gives lengths 60 and 100.
    image->places().set_volumes(
        {{0, std::min(end, image->size()), std::string(), volume_place::content::file_system}},
        false);
    return {list_volume_root(fs, std::string(), 0, image->size()), end};
}
