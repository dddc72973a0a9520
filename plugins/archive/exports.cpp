// The exports of the archive plug-in: no root item; it opens items whose data is an archive.
#include "open_archive.h"

#include <exception>
#include <string>

QV_PLUGIN_CONTRACT
QV_PLUGIN_STOP_PROBE

QV_PLUGIN_EXPORT bool load()
{
    return true;
}

QV_PLUGIN_EXPORT const char* id()
{
    return "archive";
}

// No exception may leave the plug-in: a failure of its own (memory, mostly) declines the item.
QV_PLUGIN_OPEN(open_container);
qv::enumerator<qv::item>* open_container(qv::open_info* info, qv::callbacks* cb)
{
    try {
        return open_archive(info, cb);
    } catch (const std::exception& e) {
        if (cb)
            cb->trace((std::string("archive: cannot open the item: ") + e.what() + "\n").c_str());
        return nullptr;
    }
}

QV_PLUGIN_EXPORT void unload()
{
}
