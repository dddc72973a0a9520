// The segment files of an EWF set: found beside the one opened by the names of its scheme, the
// missing ones asked for. Any segment of the set may be the one opened.
#pragma once

#include "container_context.h"
#include "ewf_segment_name.h"

#include <map>
#include <optional>
#include <vector>

class ewf_segments {
public:
    // first is the opened segment; its header gives its number.
    ewf_segments(block_ptr first, const container_context& context);

    // Fills the gaps between the segments found, asking the user; false, with a trace, when they
    // cancel.
    bool fill_gaps();
    // Asks for the segment after the last one; false, with a trace, when the user cancels.
    bool ask_for_next();
    // The blocks in the order of their numbers.
    std::vector<std::optional<block_ptr>> blocks() const;
    std::size_t count() const { return found_.size(); }

private:
    void find_following(unsigned long after);
    std::optional<unsigned long> first_gap() const;
    bool ask(unsigned long number, const std::string& why);

    const container_context& context_;
    std::optional<ewf_segment_name> scheme_;
    std::map<unsigned long, block_ptr> found_;
};
