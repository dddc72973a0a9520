#include "qv/widget/rows/extent_index.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

constexpr std::uint64_t last_offset = std::numeric_limits<std::uint64_t>::max();

// add and remove clamp alike, so that a range is removed under the key it was entered with.
std::pair<std::uint64_t, std::uint64_t> clamped(std::uint64_t start, std::uint64_t length)
{
    return {start, length > last_offset - start ? last_offset - start : length};
}

} // namespace

void extent_index::add(std::uint32_t space, std::uint64_t start, std::uint64_t length, lvi* row)
{
    const range key = clamped(start, length);
    if (key.second == 0)
        return;
    spaces_[space].emplace(key, row);
}

void extent_index::remove(std::uint32_t space, std::uint64_t start, std::uint64_t length,
                          lvi* row)
{
    const auto found = spaces_.find(space);
    if (found == spaces_.end())
        return;
    const auto [first, end] = found->second.equal_range(clamped(start, length));
    const auto entry = std::find_if(first, end, [row](const auto& at) { return at.second == row; });
    if (entry == end)
        return;
    found->second.erase(entry);
    if (found->second.empty())
        spaces_.erase(found);
}

lvi* extent_index::find(std::uint32_t space, std::uint64_t offset) const
{
    const auto found = spaces_.find(space);
    if (found == spaces_.end())
        return nullptr;
    const ranges& entries = found->second;
    // The first range that starts after offset; the one before it starts last at or before it.
    auto after = entries.upper_bound({offset, last_offset});
    if (after == entries.begin())
        return nullptr;
    // Of the rows that share that range, the first that entered it.
    const auto& [key, row] = *entries.lower_bound(std::prev(after)->first);
    return offset - key.first < key.second ? row : nullptr;
}

std::vector<extent_index::space_entry> extent_index::spaces() const
{
    // remove() drops a space with its last range, so none of these is empty.
    std::vector<space_entry> entries;
    entries.reserve(spaces_.size());
    for (const auto& [number, ranges] : spaces_)
        entries.push_back({number, ranges.begin()->second});
    return entries;
}

std::vector<extent_index::entry> extent_index::entries() const
{
    std::vector<entry> all;
    for (const auto& [number, ranges] : spaces_) {
        for (const auto& [key, row] : ranges)
            all.push_back({number, key.first, key.second, row});
    }
    return all;
}
