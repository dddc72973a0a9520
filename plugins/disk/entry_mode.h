// The POSIX file type, permission bits and owner of an entry, where the file system keeps them.
#pragma once

#include <tsk/libtsk.h>

#include <optional>

// Whether the file system keeps a POSIX mode and numeric owner for each entry: ext2/3/4, UFS,
// HFS+ and APFS do; FAT, exFAT and NTFS do not (TSK makes up a mode for them), nor ISO 9660,
// whose Rock Ridge modes TSK does not read.
bool keeps_unix_modes(TSK_FS_TYPE_ENUM type);

// The entry's st_mode: the qv::mode_* type of meta's type (0 for a type that POSIX lacks) and the
// permission, set-id and sticky bits.
unsigned int unix_mode(const TSK_FS_META& meta);
