// The names of the segments of a split raw image: "disk.001", "disk.002", ...
#pragma once

#include <optional>
#include <string>

struct split_name {
    std::string stem;     // "disk." (everything before the number)
    std::size_t width;    // digits of the number, kept with leading zeros
    unsigned long number;

    // The name of the segment with number n: stem and n with width digits.
    std::string with_number(unsigned long n) const;

    // name as a segment name: a dot followed by three or more digits at its end. Empty for any
    // other name ("disk.img", "notes.1").
    static std::optional<split_name> parse(const std::string& name);
};
