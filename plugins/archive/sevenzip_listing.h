// The entries of a 7z archive as the 7-Zip program lists them ("l -slt": one block of
// "Key = value" lines per entry, after a line of dashes), in the program's order, which is the
// order of their data in its extraction to standard output.
#pragma once

#include "entry_tree.h"

#include <cstdint>
#include <optional>
#include <string>

struct sevenzip_entry {
    entry_fields fields;
    std::optional<std::uint32_t> crc;  // of its data, where the archive keeps one
};

// Takes the listing line by line and collects its entries.
class sevenzip_listing {
public:
    // One line, without its line end. True when it ended an entry, which next() then gives.
    bool take(const std::string& line);
    // After the last line: true when an entry was still open, which next() then gives.
    bool finish();
    sevenzip_entry next();

private:
    bool end_entry();
    void take_field(const std::string& key, const std::string& value);

    bool in_entries_ = false;  // past the dashes that end the archive's own block
    bool open_ = false;
    long ordinal_ = 0;
    sevenzip_entry entry_;
    sevenzip_entry done_;
};
