// The names of the segment files of an EWF image: "disk.E01" ... "disk.E99", "disk.EAA" ...
// "disk.EZZ", "disk.FAA" ... "disk.ZZZ"; likewise from "L01" and "s01", and "Ex01" for EWF2.
#pragma once

#include <optional>
#include <string>

struct ewf_segment_name {
    std::string stem;    // "disk." (everything up to the extension)
    char first_letter;   // 'E', 'L' or 'S': the letter of the first 99 segments
    std::string middle;  // "x" in EWF2's "Ex01", else empty
    bool upper;          // the extension's case

    // The name of segment n (from 1); empty for 0 and past the last name of the scheme.
    std::string with_number(unsigned long n) const;

    // The scheme of name, given the segment number its header holds; empty when the name's
    // extension does not spell that number.
    static std::optional<ewf_segment_name> parse(const std::string& name, unsigned long number);
};
