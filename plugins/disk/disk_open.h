// Opening an item as a disk image: the plug-in's "open".
#pragma once

#include <qv/item.h>

// The partitions or the root folder of the image that info's first block holds, owned by the
// caller; then info has been released. The block may be an image container (EWF, VMDK, VHD,
// VHDX, qcow), whose virtual disk is read. Null, with info untouched, for anything that is not a
// disk image TSK reads (archives are declined at once), and when the user cancels the browse for
// a missing segment of a split image or a file a container needs (with a trace that names it).
qv::enumerator<qv::item>* open_disk(qv::open_info* info, qv::callbacks* cb);
