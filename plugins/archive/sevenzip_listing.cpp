/*
 * Turns the text lines of a 7-Zip listing into entries, one block of lines at a time. Lines go in
 * through take(), which skips everything up to the dashes, gathers the fields of the open entry
 * and, at an empty line, moves that entry aside for next(). finish() does the same for a last
 * block that no empty line ended.
 */
#include "sevenzip_listing.h"

#include "entry_name.h"

#include <cstdlib>
#include <ctime>

namespace {

// "2021-03-04 05:06:07.1234567", in UTC (the program runs in UTC).
std::optional<timespec> time_of(const std::string& text)
{
    std::tm parts{};
    const char* rest = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &parts);
    if (!rest)
        return std::nullopt;
    long nanoseconds = 0;
    if (*rest == '.') {
        // The first digit counts 100000000 ns and each further one a tenth of that: ".1234567"
        // gives 123456700. After nine digits scale is 0, which ends the loop.
        long scale = 100000000;
        for (++rest; *rest >= '0' && *rest <= '9' && scale > 0; ++rest, scale /= 10)
            nanoseconds += (*rest - '0') * scale;
    }
    return timespec{timegm(&parts), nanoseconds};
}

// The Unix mode in "A -rw-r--r--" or "D drwxr-xr-x"; nothing when the archive keeps none.
std::optional<unsigned int> mode_of(const std::string& attributes)
{
    const std::size_t space = attributes.rfind(' ');
    if (space == std::string::npos || attributes.size() - space - 1 != 10)
        return std::nullopt;
    const std::string bits = attributes.substr(space + 1);
    unsigned int mode = 0;
    switch (bits[0]) {
    case 'd': mode = 0040000; break;
    case 'l': mode = 0120000; break;
    case '-': mode = 0100000; break;
    default: return std::nullopt;
    }
    // The bits run from the owner's read (0400) down to the others' execute (01): "-rw-r--r--"
    // sets them for i = 0, 1, 3 and 6, which is 0644, or 0100644 with the file type.
    for (int i = 0; i < 9; ++i) {
        if (bits[1 + i] != '-')
            mode |= 0400u >> i;
    }
    return mode;
}

bool is_folder(const std::string& attributes)
{
    return !attributes.empty() && (attributes[0] == 'D' || attributes.find(" d") != std::string::npos);
}

} // namespace

bool sevenzip_listing::take(const std::string& line)
{
    if (!in_entries_) {
        in_entries_ = line == "----------";
        return false;
    }
    if (line.empty())
        return end_entry();
    // The first " = " splits, so a path that contains one itself stays whole in the value.
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos)
        return false;
    open_ = true;
    take_field(line.substr(0, equals), line.substr(equals + 3));
    return false;
}

bool sevenzip_listing::finish()
{
    return end_entry();
}

sevenzip_entry sevenzip_listing::next()
{
    return std::move(done_);
}

bool sevenzip_listing::end_entry()
{
    // Repeated empty lines, or finish() after a closed block, find nothing open and give no entry.
    if (!open_)
        return false;
    open_ = false;
    entry_.fields.ordinal = ordinal_++;
    done_ = std::move(entry_);
    // A field that the next block lacks must not keep this entry's value.
    entry_ = sevenzip_entry();
    return true;
}

void sevenzip_listing::take_field(const std::string& key, const std::string& value)
{
    entry_fields& fields = entry_.fields;
    if (key == "Path") {
        fields.path = escaped_text(value.c_str());
    } else if (key == "Size") {
        fields.size = std::strtoull(value.c_str(), nullptr, 10);
    } else if (key == "Modified") {
        fields.times[static_cast<std::size_t>(entry_time::modified)] = time_of(value);
    } else if (key == "Attributes") {
        fields.mode = mode_of(value);
        if (is_folder(value))
            fields.kind = node_kind::folder;
        // A link's target is its data, which only the extraction gives: it is shown without.
        else if (fields.mode && (*fields.mode & 0170000) == 0120000)
            fields.kind = node_kind::special;
    } else if (key == "CRC" && !value.empty()) {
        entry_.crc = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 16));
    } else if (key == "Encrypted") {
        fields.encrypted = value == "+";
    }
}
