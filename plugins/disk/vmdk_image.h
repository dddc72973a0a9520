// A VMDK image read with libvmdk: monolithic sparse or flat, split in extents of 2 GB,
// stream-optimised, or a delta on a parent. Its extent files are found by the names its
// descriptor gives them, flat extents from the sector of their file where they begin; the one
// extent of a monolithic sparse or stream-optimised file is the file itself, whatever it is
// called now.
#pragma once

#include "byte_source.h"
#include "container_context.h"

#include <memory>

// The virtual disk in block, on its parents; null, with a trace, when it cannot be read.
std::shared_ptr<const byte_source> open_vmdk_image(block_ptr block,
                                                   const container_context& context);
