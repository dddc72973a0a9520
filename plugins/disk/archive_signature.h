// Archives and compressed streams are the archive plug-in's: the disk plug-in gives way to them
// without asking The Sleuth Kit, which would probe the whole list of file systems first.
#pragma once

#include "byte_source.h"

// True when the bytes begin like zip, 7z, rar, cab, tar, cpio, ar, or a gzip, bzip2, xz, zstd,
// lz4 or lzip stream.
bool looks_like_archive(const byte_source& bytes);
