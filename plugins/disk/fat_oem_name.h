// FAT short names in the OEM code page. The Sleuth Kit shows every byte of an 8.3 name above
// 0x7E as '^'; mtools writes and reads those bytes as code page 850 (its default), so a name such
// as "ünïcödé" that it stored without a long name (as "ÜNÏCÖDÉ" and a lower-case flag) would show
// as "^n^c^d^" where mcopy extracts "ÜnÏcÖdÉ".
#pragma once

#include <tsk/libtsk.h>

#include <optional>
#include <string>

// The name that the 8.3 entry behind name holds, decoded from code page 850 with the entry's
// lower-case flags, as mtools extracts it. Empty when the file system is not FAT12/16/32, when
// TSK's name has no byte it replaced, and when the entry at name's address is not the one TSK
// read that name from.
std::optional<std::string> fat_oem_name(TSK_FS_INFO* fs, const TSK_FS_NAME& name);
