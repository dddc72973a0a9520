/*
 * Builds an entry's POSIX mode from TSK's metadata and tells, by file system type, whether such a
 * mode was really stored. unix_mode does not check the file system, so keeps_unix_modes has to be
 * asked separately.
 */
#include "entry_mode.h"

#include <qv/item.h>

namespace {

unsigned int mode_type(TSK_FS_META_TYPE_ENUM type)
{
    switch (type) {
    case TSK_FS_META_TYPE_REG: return qv::mode_regular;
    case TSK_FS_META_TYPE_DIR: return qv::mode_folder;
    case TSK_FS_META_TYPE_LNK: return qv::mode_link;
    case TSK_FS_META_TYPE_CHR: return qv::mode_char_device;
    case TSK_FS_META_TYPE_BLK: return qv::mode_block_device;
    case TSK_FS_META_TYPE_FIFO: return qv::mode_fifo;
    case TSK_FS_META_TYPE_SOCK: return qv::mode_socket;
    default: return 0;
    }
}

} // namespace

bool keeps_unix_modes(TSK_FS_TYPE_ENUM type)
{
    return TSK_FS_TYPE_ISEXT(type) || TSK_FS_TYPE_ISFFS(type) || TSK_FS_TYPE_ISHFS(type) ||
           TSK_FS_TYPE_ISAPFS(type);
}

// A folder with permissions 0755 gives qv::mode_folder | 0755; the mask keeps other bits out of
// the type.
unsigned int unix_mode(const TSK_FS_META& meta)
{
    // TSK's mode bits have the values of POSIX's.
    return mode_type(meta.type) | (static_cast<unsigned int>(meta.mode) & qv::mode_permission_mask);
}
