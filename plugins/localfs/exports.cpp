// The exports of the local files plug-in: one root item, the file-system root "/".
#include "fs_item.h"

QV_PLUGIN_CONTRACT

QV_PLUGIN_EXPORT bool load()
{
    return true;
}

QV_PLUGIN_EXPORT const char* id()
{
    return "localfs";
}

// The root item, owned by the host. cb receives every trace of the objects made through it.
QV_PLUGIN_EXPORT qv::item* root(qv::callbacks* cb)
{
    return fs_item::make_root(cb);
}

// Declines every item: this plug-in opens no containers. It must still export an "open" of its
// own: looked up by name in this library, "open" would otherwise be found in the C library that
// it depends on, and open(2) would be called with an open_info.
QV_PLUGIN_OPEN(open_nothing);
qv::enumerator<qv::item>* open_nothing(qv::open_info*, qv::callbacks*)
{
    return nullptr;
}

QV_PLUGIN_EXPORT void unload()
{
}
