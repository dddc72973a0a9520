// One file system of an image, open in The Sleuth Kit, shared by every item and block read from
// it.
#pragma once

#include "tsk_image.h"

#include <memory>

class file_system {
public:
    // The file system that starts at byte offset of image; null when TSK recognises none there
    // (TSK's error is left for the caller to trace or clear).
    static std::shared_ptr<file_system> open(std::shared_ptr<tsk_image> image,
                                             unsigned long long offset);
    // The file system of the volume of pool whose superblock is at block; null when TSK reads
    // none there. The pool stays open while the file system is.
    static std::shared_ptr<file_system> open_in_pool(std::shared_ptr<tsk_image> image,
                                                     std::shared_ptr<const TSK_POOL_INFO> pool,
                                                     TSK_DADDR_T block);

    TSK_FS_INFO* info() const { return info_; }
    const tsk_image& image() const { return *image_; }
    const std::shared_ptr<tsk_image>& shared_image() const { return image_; }
    // Names that differ only by case are the same file here (FAT, exFAT, NTFS, ISO 9660, HFS+).
    bool ignores_case() const;
    // Whether TSK may load the run list of a file or folder of this size. A corrupt inode can
    // claim any size, and TSK builds the run list of a block-mapped file (ext2/3, UFS) block by
    // block, so that a claim of terabytes keeps it busy for hours: a folder must fit into the
    // file system and the image, a file (which may be sparse) into 64 times that. Traces a refusal.
    bool plausible_size(const TSK_FS_META& meta) const;
    // The folder at address as TSK lists it, or null with a trace. TSK is not asked for its own
    // folder of orphan files: its search reads every metadata entry, and on a damaged file system
    // whose root has that folder's address it takes its own lock a second time and never returns.
    // Nor for a folder whose claimed size is not plausible.
    TSK_FS_DIR* open_folder(TSK_INUM_T address) const;
    // The entry at index of dir, owned by the caller, or null. An entry whose metadata TSK must
    // not load (see loadable) comes with its name only.
    TSK_FS_FILE* entry(TSK_FS_DIR* dir, std::size_t index) const;
    // The byte offset in the image of blocks [block, block + count); false when it lies outside
    // the image (a corrupt run list) or overflows.
    bool image_range(unsigned long long block, unsigned long long count,
                     unsigned long long* start, unsigned long long* length) const;

    ~file_system();
    file_system(const file_system&) = delete;
    file_system& operator=(const file_system&) = delete;

private:
    file_system(std::shared_ptr<tsk_image> image, TSK_FS_INFO* info,
                std::shared_ptr<const TSK_POOL_INFO> pool = nullptr);

    // False for a folder whose claimed size TSK must not be trusted with.
    bool plausible_folder(TSK_INUM_T address) const;
    // Whether TSK may load the metadata at address. Loading an ext4 inode that is flagged as
    // holding its data inline makes TSK allocate the size it claims: a claim of more than the
    // inode can hold is refused, with a trace.
    bool loadable(TSK_INUM_T address) const;

    std::shared_ptr<tsk_image> image_;
    TSK_FS_INFO* info_;
    std::shared_ptr<const TSK_POOL_INFO> pool_;
    // The image that TSK reads a pool's volume through.
    std::shared_ptr<TSK_IMG_INFO> pool_volume_;
    // Where the bytes that TSK's offsets count from begin in the image: a pool's start.
    unsigned long long base_;
};
