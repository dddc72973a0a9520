/*
 * Grows the list of image names by one parent at a time, refusing a repeated name before it checks
 * the length.
 */
#include "parent_chain.h"

#include <algorithm>

namespace {

constexpr std::size_t max_length = 64;

} // namespace

bool parent_chain::add(const std::string& name, const char* what,
                       const container_context& context)
{
    const std::string own = last_name(name);
    if (std::find(names_.begin(), names_.end(), own) != names_.end()) {
        context.trace(std::string("the chain of ") + what + "s loops: " + names_.back() +
                      " names " + own + ", which comes before it");
        return false;
    }
    // The first image counts too, so a chain has at most 63 parents.
    if (names_.size() >= max_length) {
        context.trace(std::string("the chain of ") + what + "s is longer than " +
                      std::to_string(max_length) + " images");
        return false;
    }
    names_.push_back(own);
    return true;
}
