/*
 * Collects the segments of an EWF set in a map keyed by segment number. The opened file's header
 * gives its number, and number and name together give the naming scheme by which siblings are
 * looked up. Whatever is still missing is asked for by name, and each segment supplied starts a
 * new search for those after it.
 */
#include "ewf_segments.h"

#include <cstring>

namespace {

// The segment number in the header of an EWF segment file: a 16-bit number after the first nine
// bytes in EWF1, a 32-bit one after the first twelve in EWF2 (both little-endian).
std::optional<unsigned long> segment_number(qv::rwb& block)
{
    unsigned char header[16] = {};
    if (block.size() < sizeof header || !block.read(0, header, sizeof header))
        return std::nullopt;
    const bool ewf2 = std::memcmp(header + 1, "VF2", 3) == 0 || std::memcmp(header, "LEF2", 4) == 0;
    const unsigned long number =
        ewf2 ? header[12] | header[13] << 8 | static_cast<unsigned long>(header[14]) << 16 |
                   static_cast<unsigned long>(header[15]) << 24
             : header[9] | header[10] << 8;
    if (number == 0)
        return std::nullopt;
    return number;
}

} // namespace

ewf_segments::ewf_segments(block_ptr first, const container_context& context)
    : context_(context)
{
    const std::optional<unsigned long> number = segment_number(*first);
    if (number)
        scheme_ = ewf_segment_name::parse(first->name(), *number);
    // A file without a scheme stands as segment 1: the set then has no gap, and no siblings are
    // looked up.
    const unsigned long own = scheme_ ? *number : 1;
    found_.emplace(own, std::move(first));
    if (!scheme_)
        return;
    // Every lower number is tried; those not found stay gaps for fill_gaps.
    for (unsigned long n = 1; n < own; ++n) {
        if (std::optional<block_ptr> block = context_.sibling(scheme_->with_number(n)))
            found_.emplace(n, *block);
    }
    find_following(own);
}

// Past one missing segment when the one after it is there: that gap is asked for by name.
void ewf_segments::find_following(unsigned long after)
{
    // With 1, 2 and 4 present, the search passes 3, finds 4 and stops once 5 and 6 are both
    // missing. It also stops at a missing number whose successor is already in the map.
    bool missed = false;
    for (unsigned long n = after + 1;; ++n) {
        std::optional<block_ptr> block = context_.sibling(scheme_->with_number(n));
        if (block) {
            found_.emplace(n, *block);
            missed = false;
        } else if (missed || found_.count(n + 1) != 0) {
            return;
        } else {
            missed = true;
        }
    }
}

std::optional<unsigned long> ewf_segments::first_gap() const
{
    unsigned long expected = 1;
    for (const auto& segment : found_) {
        if (segment.first != expected)
            return expected;
        ++expected;
    }
    return std::nullopt;
}

bool ewf_segments::fill_gaps()
{
    // Looked for afresh each time, since one answer may bring in several segments.
    while (std::optional<unsigned long> gap = first_gap()) {
        if (!ask(*gap, "is missing"))
            return false;
    }
    return true;
}

bool ewf_segments::ask_for_next()
{
    // The map is never empty: the constructor puts the opened segment in.
    const unsigned long last = found_.rbegin()->first;
    const std::string last_name = scheme_ ? scheme_->with_number(last) : std::string();
    return ask(last + 1, "is missing, or " + (last_name.empty() ? std::string("the last one")
                                                                : last_name) +
                             " is cut short or damaged");
}

bool ewf_segments::ask(unsigned long number, const std::string& why)
{
    const std::string name = scheme_ ? scheme_->with_number(number) : std::string();
    // No name, for want of a scheme or past its last name, means nothing can be asked for and
    // counts as a refusal.
    std::optional<block_ptr> block = name.empty() ? std::nullopt : context_.ask_for(name);
    if (!block) {
        context_.trace("segment " + (name.empty() ? std::to_string(number) : name) +
                       " of the EWF image " + why + "; without it the image cannot be read");
        return false;
    }
    found_.emplace(number, *block);
    find_following(number);
    return true;
}

std::vector<std::optional<block_ptr>> ewf_segments::blocks() const
{
    std::vector<std::optional<block_ptr>> blocks;
    for (const auto& segment : found_)
        blocks.push_back(segment.second);
    return blocks;
}
