/*
 * Splits a segment name at its last dot and rebuilds it with another number.
 */
#include "split_name.h"

std::string split_name::with_number(unsigned long n) const
{
    std::string digits = std::to_string(n);
    // With width 3, 7 becomes "007", while 1000 keeps its four digits.
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return stem + digits;
}

std::optional<split_name> split_name::parse(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return std::nullopt;
    const std::string digits = name.substr(dot + 1);
    // At most nine digits keep std::stoul in range even where unsigned long has 32 bits.
    if (digits.size() < 3 || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return split_name{name.substr(0, dot + 1), digits.size(), std::stoul(digits)};
}
