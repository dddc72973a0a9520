/*
 * Keeps at least half of the slots free, so that a probe, which walks from a hash's slot to the
 * next free one, comes to an end.
 */
#include "child_index.h"

namespace {

constexpr std::size_t first_size = 1024;

} // namespace

void child_index::insert(std::uint32_t hash, std::uint32_t node)
{
    // With 1024 slots, the 513th insert doubles the table.
    if ((used_ + 1) * 2 > slots_.size())
        grow();
    place({node, hash});
    ++used_;
}

void child_index::clear()
{
    slots_ = {};
    used_ = 0;
}

void child_index::place(slot entry)
{
    std::size_t at = entry.hash & mask();
    while (slots_[at].node != none)
        at = (at + 1) & mask();
    slots_[at] = entry;
}

void child_index::grow()
{
    std::vector<slot> old(slots_.empty() ? first_size : slots_.size() * 2);
    old.swap(slots_);
    for (const slot& entry : old) {
        if (entry.node != none)
            place(entry);
    }
}
