// When an entry of a file system was last modified, read where TSK's own value is wrong.
#pragma once

#include "file_system.h"

#include <ctime>
#include <optional>

// The modification time of file in UTC: on ISO 9660 its recording time, with the offset from UTC
// that the record carries; on ext2/3/4 as the kernel reads the inode, before 1970 and after 2038
// too. Nanoseconds out of range (a damaged inode) are dropped, keeping the seconds. Empty when
// the file system records none.
std::optional<timespec> modification_time(const file_system& fs, const TSK_FS_FILE& file);
