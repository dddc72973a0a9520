/*
 * Maps a range of the joined bytes onto the volumes by start offsets that the constructor sums up
 * once, so a volume's size must not change afterwards.
 */
#include "joined_block.h"

#include <algorithm>
#include <iterator>

joined_block::joined_block(std::vector<volume> volumes) : volumes_(std::move(volumes))
{
    for (const volume& each : volumes_) {
        starts_.push_back(size_);
        size_ += each->size();
    }
}

const char* joined_block::name()
{
    return volumes_.front()->name();
}

void joined_block::prepare(int mode)
{
    for (const volume& each : volumes_)
        each->prepare(mode);
}

bool joined_block::read(unsigned long long offset, void* buffer, unsigned int count)
{
    // Comparing with size_ - offset, once offset is known to be in range, avoids an overflowing
    // offset + count.
    if (offset > size_ || count > size_ - offset)
        return false;
    auto* into = static_cast<unsigned char*>(buffer);
    // The last volume that starts at or before offset (an empty volume is passed over).
    auto at = static_cast<std::size_t>(
        std::distance(starts_.begin(), std::upper_bound(starts_.begin(), starts_.end(), offset)) - 1);
    // With volumes of 100 and 50 bytes, 20 bytes at 90 become 10 from the first and 10 from the
    // second's start; an empty volume gives part 0.
    while (count > 0) {
        const unsigned long long within = offset - starts_[at];
        const unsigned long long left = volumes_[at]->size() - within;
        const auto part = static_cast<unsigned int>(std::min<unsigned long long>(count, left));
        if (part > 0 && !volumes_[at]->read(within, into, part))
            return false;
        into += part;
        offset += part;
        count -= part;
        ++at;
    }
    return true;
}
