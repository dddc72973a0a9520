/*
 * Maps offsets of the logical volume to offsets of the outer source, piece by piece. read and
 * outer walk a range the same way: piece_at finds the piece, the step is cut at its end, and the
 * rest goes on in the next one.
 */
#include "lvm_volume.h"

#include <algorithm>

lvm_volume::lvm_volume(std::shared_ptr<const byte_source> outer, std::vector<lvm_piece> pieces,
                       unsigned long long size)
    : outer_(std::move(outer)), pieces_(std::move(pieces)), size_(size)
{
}

// Takes the last piece that starts at or before offset: with pieces at 0 and 100, offset 99 gives
// the first and 100 the second. The first piece must start at 0, or there would be nothing before
// the result of the search.
const lvm_piece& lvm_volume::piece_at(unsigned long long offset) const
{
    const auto after = std::upper_bound(
        pieces_.begin(), pieces_.end(), offset,
        [](unsigned long long at, const lvm_piece& piece) { return at < piece.logical; });
    return *(after - 1);
}

bool lvm_volume::read(unsigned long long offset, char* buffer, std::size_t count) const
{
    // Subtracting, instead of adding offset and count, keeps a huge count from wrapping past the
    // check.
    if (offset > size_ || count > size_ - offset)
        return false;
    while (count > 0) {
        const lvm_piece& piece = piece_at(offset);
        const unsigned long long into = offset - piece.logical;
        const std::size_t n =
            static_cast<std::size_t>(std::min<unsigned long long>(count, piece.length - into));
        if (!outer_->read(piece.outer + into, buffer, n))
            return false;
        offset += n;
        buffer += n;
        count -= n;
    }
    return true;
}

byte_ranges lvm_volume::outer(const byte_ranges& inner) const
{
    byte_ranges ranges;
    for (auto [offset, length] : inner) {
        // A range that leaves the volume is dropped whole, not clamped.
        if (offset > size_ || length > size_ - offset)
            continue;
        // Pieces that follow each other in the image too stay one range.
        const std::size_t first = ranges.size();
        while (length > 0) {
            const lvm_piece& piece = piece_at(offset);
            const unsigned long long into = offset - piece.logical;
            const unsigned long long n = std::min(length, piece.length - into);
            if (ranges.size() > first &&
                ranges.back().first + ranges.back().second == piece.outer + into)
                ranges.back().second += n;
            else
                ranges.emplace_back(piece.outer + into, n);
            offset += n;
            length -= n;
        }
    }
    return ranges;
}
