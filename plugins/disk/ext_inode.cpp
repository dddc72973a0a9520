#include "ext_inode.h"

#include <tsk/fs/tsk_ext2fs.h>

#include <algorithm>
#include <cstddef>

namespace {

template <std::size_t N>
std::uint32_t little_endian(const std::uint8_t (&bytes)[N])
{
    static_assert(N <= 4);
    std::uint32_t value = 0;
    for (std::size_t i = N; i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

bool read_at(TSK_FS_INFO* fs, unsigned long long offset, void* buffer, std::size_t count)
{
    return tsk_fs_read(fs, static_cast<TSK_OFF_T>(offset), static_cast<char*>(buffer), count) ==
           static_cast<ssize_t>(count);
}

// The first block of group's inode table, from its group descriptor: 32 bytes, or on a 64-bit
// file system the size the superblock gives, whose second half holds the upper 32 bits.
std::optional<unsigned long long> inode_table(EXT2FS_INFO& ext, unsigned long long group)
{
    const ext2fs_sb& sb = *ext.fs;
    std::size_t size = sizeof(ext2fs_gd);
    if (little_endian(sb.s_feature_incompat) & EXT2FS_FEATURE_INCOMPAT_64BIT)
        size = std::max<std::size_t>(size, little_endian(sb.s_desc_size));
    ext4fs_gd descriptor{};
    const std::size_t count = std::min(size, sizeof descriptor);
    if (!read_at(&ext.fs_info, static_cast<unsigned long long>(ext.groups_offset) + group * size,
                 &descriptor, count))
        return std::nullopt;
    unsigned long long table = little_endian(descriptor.bg_inode_table_lo);
    if (count == sizeof descriptor)
        table |= static_cast<unsigned long long>(little_endian(descriptor.bg_inode_table_hi)) << 32;
    return table;
}

// ext4 keeps a time as signed 32-bit seconds and, where the inode has room for it, an extra word
// of two epoch bits (added above the 32 bits) and 30 bits of nanoseconds.
timespec decoded_time(const std::uint8_t (&seconds)[4], const std::uint8_t (*extra)[4])
{
    timespec time{};
    time.tv_sec = static_cast<std::int32_t>(little_endian(seconds));
    if (extra) {
        const std::uint32_t word = little_endian(*extra);
        time.tv_sec += static_cast<time_t>(word & 3) << 32;
        time.tv_nsec = static_cast<long>(word >> 2);
    }
    return time;
}

// Whether the inode's extra part, which begins after the 128 bytes of the old inode, reaches to
// the end of field.
bool has_extra_field(const ext2fs_inode& raw, std::size_t length, std::size_t field_end)
{
    const std::size_t old_size = offsetof(ext2fs_inode, i_extra_isize);
    return length > old_size && old_size + little_endian(raw.i_extra_isize) >= field_end &&
           length >= field_end;
}

// Where field of raw ends, counted from the start of the inode.
std::size_t end_of(const ext2fs_inode& raw, const std::uint8_t (&field)[4])
{
    return static_cast<std::size_t>(field + 4 - reinterpret_cast<const std::uint8_t*>(&raw));
}

} // namespace

std::optional<ext_inode> read_ext_inode(TSK_FS_INFO* fs, TSK_INUM_T address)
{
    auto& ext = *reinterpret_cast<EXT2FS_INFO*>(fs);
    const unsigned long long per_group = little_endian(ext.fs->s_inodes_per_group);
    if (address < 1 || per_group == 0 || ext.inode_size < offsetof(ext2fs_inode, i_extra_isize))
        return std::nullopt;
    const unsigned long long group = (address - 1) / per_group;
    if (group >= ext.groups_count)
        return std::nullopt;
    const std::optional<unsigned long long> table = inode_table(ext, group);
    unsigned long long offset = 0;
    if (!table || __builtin_mul_overflow(*table, fs->block_size, &offset) ||
        __builtin_add_overflow(offset, (address - 1) % per_group * ext.inode_size, &offset))
        return std::nullopt;
    ext2fs_inode raw{};
    const std::size_t length = std::min<std::size_t>(ext.inode_size, sizeof raw);
    if (!read_at(fs, offset, &raw, length))
        return std::nullopt;
    // A field of the extra part, or null where this inode's extra part does not reach it.
    const auto extra = [&](const std::uint8_t (&field)[4]) {
        return has_extra_field(raw, length, end_of(raw, field)) ? &field : nullptr;
    };
    ext_inode inode{};
    inode.flags = little_endian(raw.i_flags);
    inode.size = little_endian(raw.i_size) |
                 static_cast<unsigned long long>(little_endian(raw.i_size_high)) << 32;
    inode.modified = decoded_time(raw.i_mtime, extra(raw.i_mtime_extra));
    inode.accessed = decoded_time(raw.i_atime, extra(raw.i_atime_extra));
    inode.changed = decoded_time(raw.i_ctime, extra(raw.i_ctime_extra));
    if (extra(raw.i_crtime))
        inode.created = decoded_time(raw.i_crtime, extra(raw.i_crtime_extra));
    return inode;
}

bool has_inline_data(const ext_inode& inode)
{
    return inode.flags & EXT2_INLINE_DATA;
}
