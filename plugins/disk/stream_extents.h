// Where a stream's bytes lie in the image.
#pragma once

#include "byte_ranges.h"
#include "file_system.h"

#include <vector>

// One data run of a stream in the image: length bytes from start, holding the stream's bytes
// from logical on.
struct stream_run {
    unsigned long long start;
    unsigned long long length;
    unsigned long long logical;
};

// The image ranges of attr's data runs: only the blocks that hold the stream's bytes (not those
// allocated past its end), without sparse and filler runs, and without runs that point outside
// the image. Resident data lies nowhere that TSK tells and has none.
std::vector<stream_run> stream_runs(const file_system& fs, const TSK_FS_ATTR& attr);

// Appends the ranges of stream_runs(fs, attr) to ranges.
void add_stream_extents(const file_system& fs, const TSK_FS_ATTR& attr, byte_ranges& ranges);
