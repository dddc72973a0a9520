// The exports of the disk image plug-in: no root item; it opens raw disk and partition images
// (split raw images, and those inside EWF, VMDK, VHD, VHDX and qcow containers) that another
// plug-in's item holds.
#include "disk_open.h"

QV_PLUGIN_CONTRACT
QV_PLUGIN_STOP_PROBE

QV_PLUGIN_EXPORT bool load()
{
    return true;
}

QV_PLUGIN_EXPORT const char* id()
{
    return "disk";
}

QV_PLUGIN_OPEN(open_image);
qv::enumerator<qv::item>* open_image(qv::open_info* info, qv::callbacks* cb)
{
    return open_disk(info, cb);
}

QV_PLUGIN_EXPORT void unload()
{
}
