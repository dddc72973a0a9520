// (start, length) ranges of bytes.
#pragma once

#include <utility>
#include <vector>

using byte_ranges = std::vector<std::pair<unsigned long long, unsigned long long>>;
