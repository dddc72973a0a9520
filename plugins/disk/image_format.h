// Which image container a block holds, told by its signature: the disk image plug-in reads the
// virtual disk of a container, and any other block as a raw image.
#pragma once

#include <qv/item.h>

enum class image_format { raw, ewf, vmdk, vhd, vhdx, qcow };

image_format format_of(qv::rwb& block);

// "EWF", "VMDK", ... for traces; empty for raw.
const char* name_of(image_format format);
