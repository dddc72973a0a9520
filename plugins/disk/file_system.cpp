/*
 * Opens a file system through The Sleuth Kit, directly from an image or through an APFS pool
 * volume, and stands between the plug-in and the calls that a corrupt file system could make run
 * away. Opening a folder or an entry goes through checks first: loadable() reads the raw ext inode
 * before TSK loads it, and plausible_size() weighs the claimed size against the blocks and the
 * image. A refusal is traced on the image. The object holds the image, the pool and the pool's
 * volume until TSK has closed the file system.
 */
#include "file_system.h"

#include "ext_inode.h"

#include <tsk/fs/tsk_ext2fs.h>

#include <algorithm>
#include <string>

// Exported by libtsk but declared only in its internal headers: an entry made here with its name
// alone is released by tsk_fs_file_close like any other.
extern "C" TSK_FS_FILE* tsk_fs_file_alloc(TSK_FS_INFO* fs);
extern "C" TSK_FS_NAME* tsk_fs_name_alloc(size_t name_length, size_t short_name_length);
extern "C" uint8_t tsk_fs_name_copy(TSK_FS_NAME* to, const TSK_FS_NAME* from);

std::shared_ptr<file_system> file_system::open(std::shared_ptr<tsk_image> image,
                                               unsigned long long offset)
{
    TSK_FS_INFO* info =
        tsk_fs_open_img(image->info(), static_cast<TSK_OFF_T>(offset), TSK_FS_TYPE_DETECT);
    if (!info)
        return nullptr;
    return std::shared_ptr<file_system>(new file_system(std::move(image), info));
}

std::shared_ptr<file_system> file_system::open_in_pool(std::shared_ptr<tsk_image> image,
                                                       std::shared_ptr<const TSK_POOL_INFO> pool,
                                                       TSK_DADDR_T block)
{
    // libtsk 4.11 does not export tsk_fs_open_pool: the volume is opened as its tools open it,
    // as an image of its own that the pool reads.
    TSK_IMG_INFO* opened = pool->get_img_info(pool.get(), block);
    if (!opened)
        return nullptr;
    // Owns the volume image from here on, so that it is closed even when no file system is found
    // in it.
    std::shared_ptr<TSK_IMG_INFO> volume(opened, tsk_img_close);
    TSK_FS_INFO* info = tsk_fs_open_img(volume.get(), 0, TSK_FS_TYPE_APFS_DETECT);
    if (!info)
        return nullptr;
    std::shared_ptr<file_system> fs(new file_system(std::move(image), info, std::move(pool)));
    // TSK reads through this image for as long as info is open, so it must live as long as the
    // file system.
    fs->pool_volume_ = std::move(volume);
    return fs;
}

// base_ is computed from pool_, not from the parameter, which has been moved from by then; this
// relies on pool_ being declared before base_.
file_system::file_system(std::shared_ptr<tsk_image> image, TSK_FS_INFO* info,
                         std::shared_ptr<const TSK_POOL_INFO> pool)
    : image_(std::move(image)), info_(info), pool_(std::move(pool)),
      base_(pool_ ? pool_->img_offset : 0)
{
}

file_system::~file_system()
{
    // Runs before the members are released, so the image, the pool and its volume are still open
    // while TSK closes.
    tsk_fs_close(info_);
}

bool file_system::ignores_case() const
{
    const TSK_FS_TYPE_ENUM type = info_->ftype;
    return TSK_FS_TYPE_ISFAT(type) || TSK_FS_TYPE_ISNTFS(type) || TSK_FS_TYPE_ISISO9660(type) ||
           TSK_FS_TYPE_ISHFS(type);
}

bool file_system::image_range(unsigned long long block, unsigned long long count,
                              unsigned long long* start, unsigned long long* length) const
{
    const unsigned long long block_size = info_->block_size;
    unsigned long long offset = 0;
    // With blocks of 4096 bytes, a file system at 1048576 and no pool, block 10 and count 4 give
    // offset 40960 + 1048576 = 1089536 and length 16384.
    if (__builtin_mul_overflow(block, block_size, &offset) ||
        __builtin_add_overflow(offset, static_cast<unsigned long long>(info_->offset), &offset) ||
        __builtin_add_overflow(offset, base_, &offset) ||
        __builtin_mul_overflow(count, block_size, length))
        return false;
    const unsigned long long end = image_->size();
    // The first test keeps end - offset from wrapping, and comparing the length with that
    // remainder avoids a sum that could overflow. On failure *start is untouched, but *length may
    // already have been written.
    if (offset >= end || *length > end - offset)
        return false;
    *start = offset;
    return true;
}

bool file_system::plausible_size(const TSK_FS_META& meta) const
{
    // What the file system can hold: no more than its blocks, nor than the image (a corrupt
    // superblock claims any number of blocks).
    unsigned long long bytes = 0;
    // A product that overflows becomes the largest value, so that the image's size alone sets the
    // bound below.
    if (__builtin_mul_overflow(static_cast<unsigned long long>(info_->block_count),
                               info_->block_size, &bytes))
        bytes = ~0ull;
    bytes = std::min(bytes, image_->size());
    const bool folder = TSK_FS_IS_DIR_META(meta.type);
    // For a file system of 1 GiB in a larger image, a folder may claim up to 1 GiB and a file up
    // to 64 GiB.
    const unsigned long long limit = folder ? bytes : bytes * 64;
    if (meta.size >= 0 && static_cast<unsigned long long>(meta.size) <= limit)
        return true;
    image_->trace((folder ? "folder " : "file ") + std::to_string(meta.addr) + " claims " +
                  std::to_string(meta.size) + " bytes, more than the file system can hold; its " +
                  (folder ? "entries are" : "content is") + " left out");
    return false;
}

TSK_FS_DIR* file_system::open_folder(TSK_INUM_T address) const
{
    if (address == TSK_FS_ORPHANDIR_INUM(info_)) {
        image_->trace("folder " + std::to_string(address) +
                      " has the address of the orphan files' folder; its entries are left out");
        return nullptr;
    }
    // The order matters: plausible_folder() makes TSK load the metadata, which is the very step
    // that loadable() has to allow first.
    if (!loadable(address) || !plausible_folder(address))
        return nullptr;
    TSK_FS_DIR* dir = tsk_fs_dir_open_meta(info_, address);
    if (!dir)
        image_->trace_tsk_error("cannot list folder " + std::to_string(address));
    return dir;
}

bool file_system::plausible_folder(TSK_INUM_T address) const
{
    TSK_FS_FILE* folder = tsk_fs_file_open_meta(info_, nullptr, address);
    if (!folder)
        return true;  // tsk_fs_dir_open_meta reports the error
    // A folder without metadata has no size to judge and passes; opening it is then left to TSK.
    const bool plausible = !folder->meta || plausible_size(*folder->meta);
    tsk_fs_file_close(folder);
    return plausible;
}

bool file_system::loadable(TSK_INUM_T address) const
{
    if (!TSK_FS_TYPE_ISEXT(info_->ftype))
        return true;
    const std::optional<ext_inode> inode = read_ext_inode(info_, address);
    // The cast is valid only for an ext file system, which the check above guarantees.
    const unsigned long long room = reinterpret_cast<const EXT2FS_INFO*>(info_)->inode_size;
    // An inode that cannot be read passes, as does one without inline data. With inodes of 256
    // bytes, an inline claim of 200 passes and one of 300 is refused.
    if (!inode || !has_inline_data(*inode) || inode->size <= room)
        return true;
    image_->trace("entry " + std::to_string(address) + " claims " + std::to_string(inode->size) +
                  " bytes of inline data, more than its inode holds; it is left unread");
    return false;
}

TSK_FS_FILE* file_system::entry(TSK_FS_DIR* dir, std::size_t index) const
{
    const TSK_FS_NAME* name = tsk_fs_dir_get_name(dir, index);
    if (!name)
        return nullptr;
    if (loadable(name->meta_addr))
        return tsk_fs_dir_get(dir, index);
    TSK_FS_FILE* file = tsk_fs_file_alloc(info_);
    if (!file)
        return nullptr;
    // Room is reserved at the sizes of the source name, long and short, so that the copy fits. The
    // copy belongs to the new file and does not depend on dir.
    file->name = tsk_fs_name_alloc(name->name_size, name->shrt_name_size);
    if (!file->name || tsk_fs_name_copy(file->name, name) != 0) {
        tsk_fs_file_close(file);
        return nullptr;
    }
    return file;
}
