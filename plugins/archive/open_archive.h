// The plug-in's "open": the contents of an item whose first block holds an archive or a
// compressed file, or null (leaving info to the engine) for anything else.
#pragma once

#include <qv/item.h>

// On success the result owns info and releases it when its last item goes.
qv::enumerator<qv::item>* open_archive(qv::open_info* info, qv::callbacks* cb);
