// What a partition holds when it is a folder without a file system of its own: the volumes of a
// pool, or an encrypted volume unlocked when it is opened.
#pragma once

#include <qv/item.h>

class folder_source {
public:
    virtual ~folder_source() = default;

    // The items inside, owned by the caller.
    virtual qv::enumerator<qv::item>* children() const = 0;
};
