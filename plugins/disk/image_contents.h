// What an image holds, as the top level of the tree: its partitions, or the root folder of the
// file system that fills it, or the volumes of the APFS container or the contents of the
// encrypted volume that fills it (unlocked at once).
#pragma once

#include "tsk_image.h"

#include <qv/item.h>

#include <memory>

struct image_contents {
    // Owned by the caller; null when TSK recognises neither a volume system nor a file system.
    qv::enumerator<qv::item>* items = nullptr;
    // Where the contents end by their own tables: past the image's size when it is cut short.
    unsigned long long end = 0;
};

image_contents read_contents(const std::shared_ptr<tsk_image>& image);
