// The quick test that decides whether libarchive is asked at all: a folder, a text file or a disk
// image is declined after reading its first bytes, without any decompression.
#pragma once

#include <cstddef>

// How many leading bytes looks_like_archive wants (fewer when the block is shorter): enough to
// reach the ISO 9660 volume descriptor at 32 KiB.
constexpr std::size_t signature_bytes = 32774;

// True when head (the block's first length bytes) begins like an archive or a compressed stream
// that the plug-in reads.
bool looks_like_archive(const unsigned char* head, std::size_t length);
