#include "qv/widget/rows/extent_index.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t last_offset = std::numeric_limits<std::uint64_t>::max();

using range = std::pair<std::uint64_t, std::uint64_t>;

// add and remove clamp alike, so that a range is removed under the key it was entered with.
range clamped(std::uint64_t start, std::uint64_t length)
{
    return {start, length > last_offset - start ? last_offset - start : length};
}

template <class Slot>
range key_of(const Slot& entry)
{
    return {entry.start, entry.length};
}

} // namespace

void extent_index::add(std::uint32_t space, std::uint64_t start, std::uint64_t length, lvi* row)
{
    const range key = clamped(start, length);
    if (key.second == 0)
        return;
    spaces_[space].added.push_back({key.first, key.second, row});
}

void extent_index::remove(std::uint32_t space, std::uint64_t start, std::uint64_t length,
                          lvi* row)
{
    ranges* entries = settled(space);
    if (!entries)
        return;
    const range key = clamped(start, length);
    std::vector<slot>& sorted = entries->sorted;
    auto found = std::lower_bound(
        sorted.begin(), sorted.end(), key,
        [](const slot& entry, const range& wanted) { return key_of(entry) < wanted; });
    while (found != sorted.end() && key_of(*found) == key && found->row != row)
        ++found;
    if (found == sorted.end() || key_of(*found) != key)
        return;
    found->row = nullptr;
    if (++entries->removed == sorted.size())
        spaces_.erase(space);
    else if (entries->removed * 2 > sorted.size())
        drop_removed(*entries);
}

lvi* extent_index::find(std::uint32_t space, std::uint64_t offset) const
{
    const ranges* entries = settled(space);
    if (!entries)
        return nullptr;
    const std::vector<slot>& sorted = entries->sorted;
    // The first range that starts after offset; the one before it that is not removed starts
    // last at or before it.
    auto after = std::upper_bound(
        sorted.begin(), sorted.end(), offset,
        [](std::uint64_t wanted, const slot& entry) { return wanted < entry.start; });
    while (after != sorted.begin() && !std::prev(after)->row)
        --after;
    if (after == sorted.begin())
        return nullptr;
    const slot& last = *std::prev(after);
    if (offset - last.start >= last.length)
        return nullptr;
    // Of the rows that share that range, the first that entered it.
    lvi* first = last.row;
    for (auto at = std::prev(after); key_of(*at) == key_of(last); --at) {
        if (at->row)
            first = at->row;
        if (at == sorted.begin())
            break;
    }
    return first;
}

std::vector<extent_index::space_entry> extent_index::spaces() const
{
    settle_all();
    // remove() drops a space with its last range, so each of these holds one that is not removed.
    std::vector<space_entry> entries;
    entries.reserve(spaces_.size());
    for (const auto& [number, ranges] : spaces_) {
        const auto first = std::find_if(ranges.sorted.begin(), ranges.sorted.end(),
                                        [](const slot& entry) { return entry.row; });
        entries.push_back({number, first->row});
    }
    return entries;
}

std::vector<extent_index::entry> extent_index::entries() const
{
    settle_all();
    std::vector<entry> all;
    for (const auto& [number, ranges] : spaces_) {
        for (const slot& range : ranges.sorted) {
            if (range.row)
                all.push_back({number, range.start, range.length, range.row});
        }
    }
    return all;
}

extent_index::ranges* extent_index::settled(std::uint32_t space) const
{
    const auto found = spaces_.find(space);
    if (found == spaces_.end())
        return nullptr;
    sort_in(found->second);
    return &found->second;
}

void extent_index::settle_all() const
{
    for (auto& [number, ranges] : spaces_)
        sort_in(ranges);
}

// Merges the added ranges into the sorted ones, leaving out the removed ones. Ranges with one key
// stay in the order they were entered.
void extent_index::sort_in(ranges& entries)
{
    if (entries.added.empty())
        return;
    const auto by_key = [](const slot& a, const slot& b) { return key_of(a) < key_of(b); };
    std::stable_sort(entries.added.begin(), entries.added.end(), by_key);
    std::vector<slot> merged;
    merged.reserve(entries.sorted.size() - entries.removed + entries.added.size());
    const auto keep = [&merged](const slot& entry) {
        if (entry.row)
            merged.push_back(entry);
    };
    auto old = entries.sorted.cbegin();
    auto added = entries.added.cbegin();
    while (old != entries.sorted.cend() || added != entries.added.cend()) {
        // On equal keys the sorted one was entered first.
        if (added == entries.added.cend()
            || (old != entries.sorted.cend() && !by_key(*added, *old)))
            keep(*old++);
        else
            keep(*added++);
    }
    entries.sorted = std::move(merged);
    entries.added = std::vector<slot>();
    entries.removed = 0;
}

void extent_index::drop_removed(ranges& entries)
{
    std::vector<slot>& sorted = entries.sorted;
    sorted.erase(std::remove_if(sorted.begin(), sorted.end(),
                                [](const slot& entry) { return !entry.row; }),
                 sorted.end());
    entries.removed = 0;
}
