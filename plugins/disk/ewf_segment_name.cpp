/*
 * Spells the file name of a numbered segment and recognises the scheme a given name follows.
 * Recognition does not decode the extension: it spells the known number with each possible first
 * letter and takes the scheme that gives back the very same name.
 */
#include "ewf_segment_name.h"

#include <cctype>

std::string ewf_segment_name::with_number(unsigned long n) const
{
    if (n == 0)
        return {};
    char letter = first_letter;
    char tail[2];
    if (n < 100) {
        tail[0] = static_cast<char>('0' + n / 10);
        tail[1] = static_cast<char>('0' + n % 10);
    } else {
        // Base 26 from AA: with 'E' first, 100 is EAA, 126 is EBA and 776 is FAA. The first letter
        // may not pass 'Z', so 14971, EZZ's distant successor ZZZ, is the last.
        unsigned long k = n - 100;
        tail[1] = static_cast<char>('A' + k % 26);
        k /= 26;
        tail[0] = static_cast<char>('A' + k % 26);
        k /= 26;
        if (k > static_cast<unsigned long>('Z' - first_letter))
            return {};
        letter = static_cast<char>(first_letter + k);
    }
    const auto cased = [this](char c) {
        return static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    };
    return stem + cased(letter) + middle + cased(tail[0]) + cased(tail[1]);
}

std::optional<ewf_segment_name> ewf_segment_name::parse(const std::string& name,
                                                        unsigned long number)
{
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 4 > name.size())
        return std::nullopt;
    const std::string extension = name.substr(dot + 1);
    const bool ewf2 = extension.size() == 4 && std::tolower(extension[1]) == 'x';
    if (extension.size() != 3 && !ewf2)
        return std::nullopt;
    const bool upper = std::isupper(static_cast<unsigned char>(extension[0])) != 0;
    for (char first : {'E', 'L', 'S'}) {
        ewf_segment_name scheme{name.substr(0, dot + 1), first,
                                ewf2 ? std::string(1, extension[1]) : std::string(), upper};
        // The case must match too: "Eaa" is refused, as 100 spells "EAA".
        if (scheme.with_number(number) == name)
            return scheme;
    }
    return std::nullopt;
}
