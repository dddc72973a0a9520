/*
 * Turns an entry's name into an expression that matches exactly that one path component.
 */
#include "path_pattern.h"

namespace {

bool is_word_character(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_';
}

} // namespace

std::string regex_escaped(const std::string& name)
{
    std::string escaped;
    escaped.reserve(name.size() * 2);
    for (const char c : name) {
        // Where char is signed, the UTF-8 byte 0xC3 would be negative and pass as ASCII below; the
        // cast keeps it 195.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && !is_word_character(byte))
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string path_pattern(const std::string& name)
{
    return "?RE?(?-i)/" + regex_escaped(name) + "(?:/\\z)?(?![^/])";
}
