/*
 * Matches a file name against the RAR, 7z and zip volume patterns and derives the names of the
 * set's other volumes. parse cuts the name into a stem, an optional end, a digit width and a
 * letter case, and at puts a volume's number back between them. Only the name is looked at: a lone
 * "name.rar" or "name.zip" parses too, and gather_volumes then decides whether there is a set.
 */
#include "volume_name.h"

#include <algorithm>
#include <cctype>

namespace {

bool ends_with_text(const std::string& name, const std::string& end)
{
    // The backward comparison below takes end.size() characters from name, so a shorter name would
    // be read past its start.
    if (name.size() < end.size())
        return false;
    return std::equal(end.rbegin(), end.rend(), name.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool is_upper(char c)
{
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

std::string digits(std::size_t number, std::size_t width)
{
    std::string text = std::to_string(number);
    // Without this test the unsigned subtraction would wrap; a number wider than width stays
    // whole, so 100 at width 2 gives "100".
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// The digits that name has before end, as a number with its width; nothing when it has none.
std::optional<std::pair<unsigned long, std::size_t>> number_before(const std::string& name,
                                                                   std::size_t end)
{
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1])))
        --begin;
    // At most six digits reach std::stoul, which therefore cannot throw for a number out of range.
    if (begin == end || end - begin > 6)
        return std::nullopt;
    return std::make_pair(std::stoul(name.substr(begin, end - begin)), end - begin);
}

} // namespace

std::optional<volume_name> volume_name::parse(const std::string& name)
{
    // "name.part01.rar" gives stem "name.part", width 2 and end ".rar", so at(1) is
    // "name.part02.rar".
    if (ends_with_text(name, ".rar")) {
        const std::size_t end = name.size() - 4;
        const auto number = number_before(name, end);
        const std::size_t stem = number ? end - number->second : end;
        if (number && ends_with_text(name.substr(0, stem), ".part")) {
            if (number->first != 1)
                return std::nullopt;
            return volume_name(volume_format::rar, name.substr(0, stem), name.substr(end),
                               number->second, false);
        }
        volume_name old(volume_format::rar, name.substr(0, end + 1), std::string(), 2,
                        is_upper(name.back()));
        old.old_rar_ = true;
        return old;
    }
    if (ends_with_text(name, ".7z.001"))
        return volume_name(volume_format::seven_zip, name.substr(0, name.size() - 3), std::string(),
                           3, false);
    const bool last = ends_with_text(name, ".zip");
    if (last || ends_with_text(name, ".z01")) {
        // The case comes from the extension's first letter, as ".z01" ends in a digit.
        volume_name zip(volume_format::zip, name.substr(0, name.size() - 3), std::string(), 2,
                        is_upper(name[name.size() - 3]));
        zip.opened_last_ = last;
        return zip;
    }
    return std::nullopt;
}

std::string volume_name::at(std::size_t index) const
{
    switch (format_) {
    case volume_format::rar:
        if (!old_rar_)
            return stem_ + digits(index + 1, width_) + end_;
        // Index 0 has no number, so index 1 gives r00, 100 gives r99 and 101 gives s00.
        if (index == 0)
            return stem_ + (upper_ ? "RAR" : "rar");
        // r00 to r99, then s00 to s99, and so on.
        return stem_ + static_cast<char>((upper_ ? 'R' : 'r') + (index - 1) / 100) +
               digits((index - 1) % 100, 2);
    case volume_format::seven_zip:
        return stem_ + digits(index + 1, width_);
    case volume_format::zip:
        return stem_ + (upper_ ? "Z" : "z") + digits(index + 1, width_);
    }
    return std::string();
}
