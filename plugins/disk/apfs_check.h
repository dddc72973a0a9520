// What The Sleuth Kit trusts of an APFS container and its volumes, checked before they are handed
// to it. TSK follows the entries of an object map's B-tree wherever they point, and looks a
// volume's file tree up in the volume's object map without asking whether it found anything: a
// map that is damaged or lacks the tree crashes the process.
#pragma once

#include "tsk_image.h"

#include <string>

// Why the container whose superblock is at byte offset of image cannot be handed to TSK, in
// words ("its object map is damaged"); empty when it can. TSK lists the volumes from the map of
// the container's latest superblock, walking all of it.
std::string apfs_container_fault(const tsk_image& image, unsigned long long offset);

// Why the volume whose superblock is at block superblock of pool cannot be handed to TSK, in
// words ("its object map does not hold its file tree"); empty when it can.
std::string apfs_volume_fault(const tsk_image& image, const TSK_POOL_INFO& pool,
                              unsigned long long superblock);
