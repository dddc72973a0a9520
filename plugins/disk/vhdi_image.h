// A VHD or VHDX image (fixed, dynamic or differencing) read with libvhdi.
#pragma once

#include "byte_source.h"
#include "container_context.h"

#include <memory>

// The virtual disk in block, on its parents; null, with a trace, when it cannot be read.
std::shared_ptr<const byte_source> open_vhdi_image(block_ptr block,
                                                   const container_context& context);
