// The images of a chain of differencing images (a child, its parent, the parent's parent ...),
// kept by name so that a chain that loops, or grows past any real one, ends with a trace.
#pragma once

#include "container_context.h"

#include <string>
#include <vector>

class parent_chain {
public:
    explicit parent_chain(std::string first) : names_{std::move(first)} {}

    // Adds the name of the next parent (what: "parent", "backing file"); false, with a trace,
    // when the chain holds it already or is as long as it may grow.
    bool add(const std::string& name, const char* what, const container_context& context);

private:
    std::vector<std::string> names_;
};
