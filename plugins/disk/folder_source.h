// What a folder holds that is not a folder of a file system: the volumes of an APFS pool, or the
// contents of an encrypted volume, unlocked when they are first asked for.
#pragma once

#include <qv/item.h>

class folder_source {
public:
    virtual ~folder_source() = default;

    // The items inside, owned by the caller.
    virtual qv::enumerator<qv::item>* children() const = 0;
};
