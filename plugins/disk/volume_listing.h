// The partitions of a volume system (DOS/MBR with its extended partitions, GPT, BSD, Mac, Sun)
// as items.
#pragma once

#include "image_places.h"
#include "tsk_image.h"

#include <qv/item.h>

#include <memory>
#include <vector>

struct volume_listing {
    // One folder per allocated partition whose file system TSK reads ("2 Linux filesystem
    // (64 MiB)"), one file per other allocated partition, one block item per stretch of
    // unallocated space; the tables themselves are left out. Entries that point past the end of
    // the image are cut at the end or, when they start past it, left out with a trace. A table
    // larger than any real disk's is listed whole, but file systems are looked for in its first
    // 256 partitions only (with a trace): the others are files, read when they are entered. The
    // caller owns the items.
    std::vector<qv::item*> items;
    // Where each item lies, and the tables themselves.
    std::vector<volume_place> places;
    // Where the last partition ends, as the table says (it may lie past the image's end).
    unsigned long long end = 0;
};

// The volume system at the start of image; empty (no items, end 0) when TSK finds none.
volume_listing list_volumes(const std::shared_ptr<tsk_image>& image);
