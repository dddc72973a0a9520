// What an export has written so far, or what it is going to write.
#pragma once

#include <cstdint>

struct export_tally {
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    std::uint64_t bytes = 0;
    // Files kept as they were at the user's answer to the overwrite question.
    std::uint64_t skipped = 0;

    void file_written(std::uint64_t size)
    {
        ++files;
        bytes += size;
    }
};
