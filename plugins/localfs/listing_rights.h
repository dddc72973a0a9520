// Whether this process may list a folder, told from its stat without a further system call.
#pragma once

#include <sys/stat.h>

// True when the mode bits of st give the process read and search rights: the owner's bits when
// it owns the folder, else the group's when it is in the folder's group, else the others'. A
// false verdict is to be confirmed with faccessat: an access control list or a capability (root's)
// can still allow what the bits refuse. Thread-safe.
bool mode_allows_listing(const struct stat& st);
