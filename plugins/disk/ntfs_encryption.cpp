/*
 * Reads the attribute bits of a file's standard information through TSK and tests the encrypted
 * one.
 */
#include "ntfs_encryption.h"

#include <cstdint>

namespace {

constexpr TSK_OFF_T attributes_offset = 32;  // of the file attribute bits in $STANDARD_INFORMATION
constexpr std::uint32_t attribute_encrypted = 0x4000;

} // namespace

bool ntfs_encrypted(TSK_FS_FILE& file)
{
    if (!file.meta || !TSK_FS_TYPE_ISNTFS(file.fs_info->ftype) ||
        TSK_FS_IS_DIR_META(file.meta->type))
        return false;
    const TSK_FS_ATTR* info = tsk_fs_file_attr_get_type(&file, TSK_FS_ATTR_TYPE_NTFS_SI, 0, 0);
    unsigned char bits[4];
    if (!info || tsk_fs_attr_read(info, attributes_offset, reinterpret_cast<char*>(bits),
                                  sizeof bits, TSK_FS_FILE_READ_FLAG_NONE) != sizeof bits) {
        // A missing or short attribute counts as not encrypted; the reset keeps TSK's stored error
        // from showing up after a later call.
        tsk_error_reset();
        return false;
    }
    // The field is little-endian: bytes 00 40 00 00 give 0x4000.
    const std::uint32_t attributes = bits[0] | bits[1] << 8 | bits[2] << 16 |
                                     static_cast<std::uint32_t>(bits[3]) << 24;
    return attributes & attribute_encrypted;
}
