// The top folder of a file system: its root folder's entries and, on an NTFS volume with shadow
// copies, one folder per shadow copy store beside them.
#pragma once

#include "file_system.h"

#include <qv/item.h>

#include <memory>
#include <string>

// The items of the root of fs, which fills bytes [start, start + length) of its image and whose
// path in the container is above ("/2", or "" for a file system that fills the image). Owned by
// the caller.
qv::enumerator<qv::item>* list_volume_root(const std::shared_ptr<file_system>& fs,
                                           const std::string& above, unsigned long long start,
                                           unsigned long long length);
