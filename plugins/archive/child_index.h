// The children of an entry tree's folders found by name: an open-addressing table of node
// numbers with their keys' hashes, which costs eight bytes a slot and no allocation per entry.
// The table keeps no keys: find() asks the caller whether a node with a matching hash is the
// one looked for.
#pragma once

#include <cstdint>
#include <vector>

class child_index {
public:
    // Node 0 (the root) is nobody's child: it marks a free slot.
    static constexpr std::uint32_t none = 0;

    // The first node with hash for which is_it(node) holds, or none.
    template <class Match>
    std::uint32_t find(std::uint32_t hash, Match is_it) const
    {
        if (slots_.empty())
            return none;
        for (std::size_t at = hash & mask(); slots_[at].node != none; at = (at + 1) & mask()) {
            if (slots_[at].hash == hash && is_it(slots_[at].node))
                return slots_[at].node;
        }
        return none;
    }

    // Adds node under hash; the caller has made sure that it is not there yet.
    void insert(std::uint32_t hash, std::uint32_t node);
    // Frees the table: nothing is found any more.
    void clear();

private:
    struct slot {
        std::uint32_t node = none;
        std::uint32_t hash = 0;
    };

    std::size_t mask() const { return slots_.size() - 1; }
    void place(slot entry);
    void grow();

    std::vector<slot> slots_;  // a power of two in size, at most half of it in use
    std::size_t used_ = 0;
};
