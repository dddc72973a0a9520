// Files that NTFS keeps encrypted (EFS): TSK reads their data as it lies on the disk, in cipher
// text.
#pragma once

#include <tsk/libtsk.h>

// Whether file is an NTFS file whose standard information marks it encrypted (the attribute bit
// that istat shows as "Encrypted"). False on other file systems and for folders, whose bit only
// says how new files in them are made.
bool ntfs_encrypted(TSK_FS_FILE& file);
