// Opening an image container (EWF, VMDK, VHD, VHDX, qcow): its virtual disk is read as the disk
// image plug-in reads a raw image, as one space of extents of its own.
#pragma once

#include "container_context.h"
#include "image_format.h"

#include <qv/item.h>

// The partitions or the root folder of the virtual disk of the container of format in first,
// owned by the caller; then info has been released. Null, with info untouched and a trace that
// says why, when the container or a file it needs cannot be read, or the virtual disk holds
// nothing that TSK reads.
qv::enumerator<qv::item>* open_container(image_format format, block_ptr first,
                                         qv::open_info* info, qv::callbacks* cb);
