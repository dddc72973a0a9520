// What the first bytes of a block say before libarchive is asked: a disk image is the disk
// plug-in's, even where one of libarchive's bidders would take it too (its first zero block for
// an empty tar, a zip stored at its end), because the engine asks this plug-in first.
#pragma once

#include <cstddef>

// How many leading bytes the checks want (fewer when the block is shorter): enough to reach the
// ISO 9660 volume descriptor at 32 KiB.
constexpr std::size_t signature_bytes = 32774;

// True when head (the block's first length bytes) begins like an image container, a partition
// table, a boot sector or a file system that the disk plug-in reads. An ISO 9660 image stays
// libarchive's, also behind the partition table of a hybrid image.
bool looks_like_disk_image(const unsigned char* head, std::size_t length);

// True when head begins with two zero blocks, or is zero throughout when it is shorter: tar's
// end mark, which tar's bidder takes for an empty archive. Such data (a zeroed or a wiped
// image) is no archive worth showing.
bool begins_with_tar_end(const unsigned char* head, std::size_t length);
