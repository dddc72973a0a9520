// The text in which LVM2 describes a volume group on its physical volumes: named values (a
// number, a string or a list of them) and named sections of more of them. It comes from the disk,
// so the reader trusts nothing in it: nesting, counts and numbers are bounded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct lvm_value {
    bool is_text = false;
    std::string text;
    long long number = 0;
};

struct lvm_section {
    std::string name;
    // In the order of the text; a single value is a list of one.
    std::vector<std::pair<std::string, std::vector<lvm_value>>> values;
    std::vector<lvm_section> sections;

    // The first section or value of that name; null when there is none.
    const lvm_section* section(std::string_view key) const;
    const std::vector<lvm_value>* list(std::string_view key) const;
    // A value that is one number, or one string; none when it is missing or of the other kind.
    std::optional<long long> number(std::string_view key) const;
    const std::string* text(std::string_view key) const;
};

// The whole text as the unnamed top section; none when it does not follow the grammar (text past
// a NUL byte is ignored, as LVM2 ends its metadata there).
std::optional<lvm_section> parse_lvm_text(std::string_view text);
