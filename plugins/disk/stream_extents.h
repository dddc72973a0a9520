// Where a stream's bytes lie in the image.
#pragma once

#include "file_system.h"

#include <utility>
#include <vector>

using byte_ranges = std::vector<std::pair<unsigned long long, unsigned long long>>;

// Appends the image ranges of attr's data runs to ranges: only the blocks that hold the stream's
// bytes (not those allocated past its end), without sparse and filler runs, and without runs
// that point outside the image. Resident data lies nowhere that TSK tells and adds nothing.
void add_stream_extents(const file_system& fs, const TSK_FS_ATTR& attr, byte_ranges& ranges);
