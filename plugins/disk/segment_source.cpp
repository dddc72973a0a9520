/*
 * Presents a list of blocks as one run of bytes. The constructor gives each block the sum of the
 * sizes before it as its start, so segments_ is sorted by start, and read() relies on that for its
 * binary search.
 */
#include "segment_source.h"

#include <algorithm>
#include <string>

segment_source::segment_source(std::vector<qv::destroyable_ptr<qv::rwb>> segments)
{
    for (auto& block : segments) {
        const unsigned long long length = block->size();
        // size_ is still the total before this block: sizes 100 and 50 give starts 0 and 100.
        segments_.push_back(segment{std::move(block), size_, length});
        size_ += length;
    }
}

bool segment_source::read(unsigned long long offset, char* buffer, std::size_t count) const
{
    // Compared by subtraction, so that offset + count cannot wrap.
    if (offset > size_ || count > size_ - offset)
        return false;
    while (count > 0) {
        // The segment holding offset: the last one that starts at or before it (empty
        // segments share their start with the next one and are passed over).
        auto it = std::upper_bound(segments_.begin(), segments_.end(), offset,
                                   [](unsigned long long at, const segment& s) {
                                       return at < s.start;
                                   });
        if (it == segments_.begin())
            return false;
        const segment& s = *std::prev(it);
        const unsigned long long within = offset - s.start;
        // A block's read takes an unsigned int count, so one piece is at most 1 GiB.
        const auto piece = static_cast<unsigned int>(
            std::min<unsigned long long>({count, s.size - within, 1u << 30}));
        // A piece of 0 would make no progress and loop for ever.
        if (piece == 0 || !s.block->read(within, buffer, piece))
            return false;
        buffer += piece;
        offset += piece;
        count -= piece;
    }
    return true;
}

image_facts segment_source::facts() const
{
    image_facts facts{{"format", "raw"}};
    if (segments_.size() > 1)
        facts.emplace_back("segments", std::to_string(segments_.size()));
    return facts;
}
