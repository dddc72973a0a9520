// What a range of an image holds when TSK finds no file system there: an APFS container or an
// encrypted volume, either of them the items of a folder.
#pragma once

#include "folder_source.h"
#include "tsk_image.h"

#include <memory>
#include <string>

struct probed_volume {
    // Null when the range holds neither.
    std::shared_ptr<const folder_source> items;
    // Where the volume ends by its own tables.
    unsigned long long end = 0;
};

// The volume in bytes [start, start + length) of image; where names it in prompts and traces.
probed_volume probe_volume(const std::shared_ptr<tsk_image>& image, unsigned long long start,
                           unsigned long long length, const std::string& where);
