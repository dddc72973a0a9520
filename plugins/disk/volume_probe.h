// What an image holds when TSK finds neither a partition table nor a file system in it: an LVM2
// physical volume, an APFS container or an encrypted volume, each of them the items of a folder.
#pragma once

#include "folder_source.h"
#include "tsk_image.h"

#include <memory>

struct probed_volume {
    // Null when the image holds neither.
    std::shared_ptr<const folder_source> items;
    // Where the volume ends by its own tables.
    unsigned long long end = 0;
};

probed_volume probe_volume(const std::shared_ptr<tsk_image>& image);
