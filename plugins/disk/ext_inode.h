// The on-disk inode of an ext2/3/4 file system, read from the image here rather than through
// TSK, which reads the times as unsigned 32-bit seconds without ext4's epoch bits, and which
// allocates the whole size that an inline-data inode claims as soon as it loads the inode.
#pragma once

#include <tsk/libtsk.h>

#include <cstdint>
#include <ctime>
#include <optional>

struct ext_inode {
    std::uint32_t flags;
    unsigned long long size;
    // Seconds as the kernel reads them (signed 32 bits, plus two bits of epoch where the inode
    // has room for them) and the nanoseconds as stored, which a damaged inode may put out of range.
    timespec modified;
    timespec accessed;
    timespec changed;
    // The birth time lives in the inode's extra part only: empty for an inode without room for it.
    std::optional<timespec> created;
};

// The inode at address of the ext2/3/4 file system fs; empty when it cannot be read.
std::optional<ext_inode> read_ext_inode(TSK_FS_INFO* fs, TSK_INUM_T address);

// Whether the inode keeps its data inside itself (ext4's inline_data).
bool has_inline_data(const ext_inode& inode);
