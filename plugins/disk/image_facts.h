// What an image records of itself (its acquisition, its stored hashes, its
// parent), as qv::image_info::facts gives it: name and value pairs in the order
// the image keeps them.
#pragma once

#include <string>
#include <utility>
#include <vector>

using image_facts = std::vector<std::pair<std::string, std::string>>;

// The facts as the lines of qv::image_info::facts: each name made of lower-case
// letters, digits and "_" (any other byte becomes "_"), each value escaped; a
// name given before, and an empty value, are left out.
std::string facts_text(const image_facts& facts);
