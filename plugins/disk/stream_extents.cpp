/*
 * Turns the run list that TSK holds for an attribute into byte ranges of the image, with
 * image_range() translating block addresses. add_stream_extents() uses the same walk and drops the
 * logical offsets.
 */
#include "stream_extents.h"

#include <algorithm>

std::vector<stream_run> stream_runs(const file_system& fs, const TSK_FS_ATTR& attr)
{
    const unsigned long long block_size = fs.info()->block_size;
    if (!(attr.flags & TSK_FS_ATTR_NONRES) || attr.size <= 0 || block_size == 0)
        return {};
    const unsigned long long size = static_cast<unsigned long long>(attr.size);
    // Rounded up: 5000 bytes in blocks of 4096 need 2 blocks.
    const unsigned long long blocks = size / block_size + (size % block_size != 0);
    std::vector<stream_run> runs;
    for (const TSK_FS_ATTR_RUN* run = attr.nrd.run; run; run = run->next) {
        if (run->flags & (TSK_FS_ATTR_RUN_FLAG_FILLER | TSK_FS_ATTR_RUN_FLAG_SPARSE))
            continue;
        // Also keeps the subtraction below from wrapping.
        if (run->offset >= blocks)
            continue;
        // With 2 blocks needed, a run of 8 blocks at offset 0 counts for 2.
        const unsigned long long used =
            std::min<unsigned long long>(run->len, blocks - run->offset);
        unsigned long long start = 0, length = 0;
        if (used > 0 && fs.image_range(run->addr, used, &start, &length))
            runs.push_back({start, length, run->offset * block_size});
    }
    return runs;
}

void add_stream_extents(const file_system& fs, const TSK_FS_ATTR& attr, byte_ranges& ranges)
{
    for (const stream_run& run : stream_runs(fs, attr))
        ranges.emplace_back(run.start, run.length);
}
