// The folders above an entry, by metadata address, so that a directory that contains one of its
// own ancestors (a loop in a corrupt file system) is noticed instead of listed without end.
#pragma once

#include <tsk/libtsk.h>

#include <memory>

struct folder_chain {
    TSK_INUM_T address;
    std::shared_ptr<const folder_chain> parent;  // null for the root folder

    bool contains(TSK_INUM_T folder) const
    {
        for (const folder_chain* link = this; link; link = link->parent.get()) {
            if (link->address == folder)
                return true;
        }
        return false;
    }
};
