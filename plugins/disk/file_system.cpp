/*
 * Ties a TSK file system handle to the image it reads from, and checks numbers taken from the file
 * system's own tables before they are acted on. open hands the handle to a shared_ptr, whose last
 * release closes it. image_range turns block runs into byte ranges, and plausible_size weighs a
 * claimed size against the blocks and the image.
 */
#include "file_system.h"

#include <algorithm>
#include <string>

std::shared_ptr<file_system> file_system::open(std::shared_ptr<tsk_image> image,
                                               unsigned long long offset)
{
    TSK_FS_INFO* info =
        tsk_fs_open_img(image->info(), static_cast<TSK_OFF_T>(offset), TSK_FS_TYPE_DETECT);
    if (!info)
        return nullptr;
    return std::shared_ptr<file_system>(new file_system(std::move(image), info));
}

file_system::file_system(std::shared_ptr<tsk_image> image, TSK_FS_INFO* info)
    : image_(std::move(image)), info_(info)
{
}

file_system::~file_system()
{
    // The destructor body runs before the members go, so image_ is still held while TSK closes the
    // handle that reads through it.
    tsk_fs_close(info_);
}

bool file_system::ignores_case() const
{
    const TSK_FS_TYPE_ENUM type = info_->ftype;
    return TSK_FS_TYPE_ISFAT(type) || TSK_FS_TYPE_ISNTFS(type) || TSK_FS_TYPE_ISISO9660(type) ||
           TSK_FS_TYPE_ISHFS(type);
}

bool file_system::times_in_crtime() const
{
    return TSK_FS_TYPE_ISISO9660(info_->ftype);
}

bool file_system::image_range(unsigned long long block, unsigned long long count,
                              unsigned long long* start, unsigned long long* length) const
{
    const unsigned long long block_size = info_->block_size;
    unsigned long long offset = 0;
    // Blocks count from the start of the file system, hence the added offset: with 4096-byte
    // blocks and a file system at 1048576, block 10 starts at 40960 + 1048576 = 1089536. On
    // failure *length may already be overwritten, *start is not.
    if (__builtin_mul_overflow(block, block_size, &offset) ||
        __builtin_add_overflow(offset, static_cast<unsigned long long>(info_->offset), &offset) ||
        __builtin_mul_overflow(count, block_size, length))
        return false;
    const unsigned long long end = image_->size();
    // The subtraction cannot wrap because offset < end is tested first; a sum of offset and length
    // could.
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
    // A product that overflows is larger than any image, so the maximum lets the image's size
    // decide below.
    if (__builtin_mul_overflow(static_cast<unsigned long long>(info_->block_count),
                               info_->block_size, &bytes))
        bytes = ~0ull;
    bytes = std::min(bytes, image_->size());
    const bool folder = TSK_FS_IS_DIR_META(meta.type);
    const unsigned long long limit = folder ? bytes : bytes * 64;
    if (meta.size >= 0 && static_cast<unsigned long long>(meta.size) <= limit)
        return true;
    image_->trace((folder ? "folder " : "file ") + std::to_string(meta.addr) + " claims " +
                  std::to_string(meta.size) + " bytes, more than the file system can hold; its " +
                  (folder ? "entries are" : "content is") + " left out");
    return false;
}
