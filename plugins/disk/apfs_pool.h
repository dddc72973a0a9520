// An APFS container, read with The Sleuth Kit's pool layer: one folder per volume, named by the
// volume's name and role ("Macintosh HD - Data (Data)"), holding the volume's files. A container
// or volume that TSK would stumble over is a row that says why it cannot be read.
#pragma once

#include "folder_source.h"
#include "tsk_image.h"

#include <memory>

struct pool_listing {
    // The volumes; null when no pool starts there.
    std::shared_ptr<const folder_source> volumes;
    // Where the container ends by its own superblock.
    unsigned long long end = 0;
};

// The pool that starts at byte offset of image; TSK's error is cleared when there is none.
pool_listing open_pool(const std::shared_ptr<tsk_image>& image, unsigned long long offset);
