// The widget's map from storage positions back to the tree rows whose items occupy them.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class lvi;

// Ranges (start, length) per numbered space, each naming the row that registered it. The index
// does not own the rows. Ranges that would pass the end of the 64-bit offsets end there; ranges
// of length zero are not entered (no offset lies in them). UI thread only.
class extent_index {
public:
    // Enters the range for row (not null). Rows may share a range (a file that two folders list):
    // the row that entered it first is the one found, and the next takes over when it goes.
    void add(std::uint32_t space, std::uint64_t start, std::uint64_t length, lvi* row);
    // Deletes row's entry of the range; nothing if row has none.
    void remove(std::uint32_t space, std::uint64_t start, std::uint64_t length, lvi* row);
    // The row of the range that starts last at or before offset, if that range holds offset;
    // otherwise null. With nested ranges the innermost one that starts last wins, and an outer
    // range is not searched further.
    lvi* find(std::uint32_t space, std::uint64_t offset) const;

    // A space that holds ranges, with the row of its first range (the one that starts first).
    struct space_entry {
        std::uint32_t number;
        lvi* row;
    };
    // Every space that holds a range, in number order. One step per space, whatever the
    // number of ranges in it.
    std::vector<space_entry> spaces() const;

    // One range as it was entered, with its row.
    struct entry {
        std::uint32_t space;
        std::uint64_t start, length;
        lvi* row;
    };
    // Every range, by space, start and length; for checking what the rows entered.
    std::vector<entry> entries() const;

private:
    // One range; row null once it is removed.
    struct slot {
        std::uint64_t start, length;
        lvi* row;
    };
    // A space's ranges in flat arrays rather than a tree, as a folder of a million rows enters a
    // million of them: new ones wait in entry order until the next call that reads or removes,
    // which sorts them in; a removed one stays, marked, until they are half of the array.
    struct ranges {
        std::vector<slot> sorted; // by start, then length, then order of entry
        std::vector<slot> added; // in the order of entry
        std::size_t removed = 0; // marked slots in sorted
    };

    // The space's ranges with the added ones sorted in; null when it has none.
    ranges* settled(std::uint32_t space) const;
    static void sort_in(ranges& entries);
    static void drop_removed(ranges& entries);
    void settle_all() const;

    // Settling changes how the ranges are kept, not which they are.
    mutable std::map<std::uint32_t, ranges> spaces_;
};
