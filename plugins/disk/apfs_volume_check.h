// What The Sleuth Kit trusts of an APFS volume, checked before the volume is handed to it: TSK
// looks the volume's file tree up in the volume's object map and follows what it finds without
// asking whether it found anything, which crashes the process on a volume whose map lacks it.
#pragma once

#include "tsk_image.h"

#include <string>

// Why the volume whose superblock is at block superblock of pool cannot be handed to TSK, in
// words ("its object map does not hold its file tree"); empty when it can.
std::string apfs_volume_fault(const tsk_image& image, const TSK_POOL_INFO& pool,
                              unsigned long long superblock);
