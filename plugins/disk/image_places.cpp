/*
 * Answers what lies at an offset in narrowing steps: the shortest stretch that holds it, then the
 * entry that a walk of the file system found there, then the allocation flag of the block. The
 * layout must be set before find is asked, as an empty one gives an unknown place. Finished walks
 * are kept by the start of their file system, so later questions there need no new walk.
 */
#include "image_places.h"

#include "tsk_image.h"

#include <algorithm>

void image_places::set_volumes(std::vector<volume_place> volumes, bool partitioned)
{
    volumes_ = std::move(volumes);
    partitioned_ = partitioned;
}

place image_places::find(const std::shared_ptr<tsk_image>& image, unsigned long long offset,
                         qv::progress& progress)
{
    // Without a layout (contents that were not read as a volume system or a file system) nothing
    // is known.
    if (offset >= image->size() || volumes_.empty())
        return {};
    const volume_place* volume = nullptr;
    for (const volume_place& each : volumes_) {
        // Comparing the distance from the start avoids a sum that could overflow. With stretches 0
        // to 1000 and 512 to 712, offset 600 is in both and the second, being shorter, wins; of
        // equal ones the first listed stays.
        const bool holds = offset >= each.start && offset - each.start < each.length;
        if (holds && (!volume || each.length < volume->length))
            volume = &each;
    }
    // Outside every stretch, a partitioned image counts the byte as metadata; otherwise it lies
    // past the end of the one file system and is free.
    if (!volume)
        return {partitioned_ ? qv::place_metadata : qv::place_unallocated, std::string()};
    switch (volume->holds) {
    case volume_place::content::unallocated:
        return {qv::place_unallocated, volume->path};
    case volume_place::content::metadata:
        return {qv::place_metadata, volume->path};
    case volume_place::content::raw:
        return {qv::place_item, volume->path};
    case volume_place::content::nested: {
        place found = volume->inner->find(image, offset, progress);
        // The inner path begins at the stretch, so the stretch's own path goes in front; an
        // unknown place gets none.
        if (found.kind != qv::place_unknown)
            found.path.insert(0, volume->path);
        return found;
    }
    case volume_place::content::file_system:
        break;
    }
    return in_file_system(image, *volume, offset, progress);
}

place image_places::in_file_system(const std::shared_ptr<tsk_image>& image,
                                   const volume_place& volume, unsigned long long offset,
                                   qv::progress& progress)
{
    // Null stands both for a file system that does not open and for a stopped walk; either way the
    // place stays unknown.
    const fs_places* entries = walked(image, volume, progress);
    if (!entries)
        return {};
    if (const std::optional<fs_places::hit> hit = entries->find(offset))
        return {hit->slack ? qv::place_slack : qv::place_item, *hit->path};
    // No entry holds it: TSK's allocation of the block tells free space from the file system's
    // own structures (and the files that no folder lists, such as a journal).
    std::shared_ptr<file_system> fs = file_system::open(image, volume.start);
    if (!fs) {
        tsk_error_reset();
        return {};
    }
    const TSK_FS_INFO& info = *fs->info();
    if (info.block_size == 0)
        return {};
    // Blocks count from the file system's start: with start 1048576 and blocks of 4096, offset
    // 1056768 is in block 2.
    const unsigned long long block = (offset - volume.start) / info.block_size;
    // The stretch can be longer than the file system in it, so block_getflags is asked only up to
    // the last block.
    if (block > info.last_block)
        return {qv::place_unallocated, volume.path};
    const int flags = info.block_getflags(fs->info(), static_cast<TSK_DADDR_T>(block));
    tsk_error_reset();
    const bool unallocated = flags & TSK_FS_BLOCK_FLAG_UNALLOC;
    return {unallocated ? qv::place_unallocated : qv::place_metadata, volume.path};
}

const fs_places* image_places::walked(const std::shared_ptr<tsk_image>& image,
                                      const volume_place& volume, qv::progress& progress)
{
    // Adding to a std::map leaves its other elements where they are, so a pointer returned here
    // stays good when more file systems are walked.
    if (const auto known = walked_.find(volume.start); known != walked_.end())
        return &known->second;
    std::shared_ptr<file_system> fs = file_system::open(image, volume.start);
    if (!fs) {
        tsk_error_reset();
        return nullptr;
    }
    try {
        // The walk finishes before anything is inserted; when it throws, no partial result is kept
        // and the next question starts over.
        return &walked_.emplace(volume.start, fs_places::walk(fs, volume.path, progress))
                    .first->second;
    } catch (const walk_stopped&) {
        return nullptr;
    }
}

const char* locate_in(const std::shared_ptr<tsk_image>& image, unsigned int space,
                      unsigned long long offset, qv::progress* progress, qv::place_kind* kind,
                      std::string& text)
{
    *kind = qv::place_unknown;
    // The items of a logical volume name offsets of the image that holds it.
    const std::shared_ptr<tsk_image> outermost = image->outermost(image);
    if (!outermost || space != outermost->space() || !progress)
        return nullptr;
    if (offset >= outermost->size()) {
        *kind = qv::place_outside;
        // An empty path, not null, marks this as an answer: null would mean that nothing is known.
        text.clear();
        return text.c_str();
    }
    place found = outermost->places().find(outermost, offset, *progress);
    if (found.kind == qv::place_unknown)
        return nullptr;
    *kind = found.kind;
    text = std::move(found.path);
    return text.c_str();
}
