// The times of an entry of a file system, read where TSK's own value is wrong.
#pragma once

#include "file_system.h"

#include <qv/item.h>

#include <ctime>
#include <optional>

// The time of kind of file in UTC, with the nanoseconds the file system keeps (NTFS counts in
// 100 ns, FAT in 2 s or 10 ms, ext4 in 1 ns). On ISO 9660 only the modification time, which is
// the record's recording time with the offset from UTC that the record carries; on ext2/3/4 as
// the kernel reads the inode, before 1970 and after 2038 too. Nanoseconds out of range (a
// damaged inode) are dropped, keeping the seconds. Empty when the file system records no time of
// that kind for the entry (TSK's zero).
std::optional<timespec> entry_time(const file_system& fs, const TSK_FS_FILE& file,
                                   qv::time_kind kind);
