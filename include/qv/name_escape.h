// Names whose bytes are not all UTF-8, as they cross the plug-in contract.
//
// A file system or an archive may hold a name in another encoding ("bad\xfe.txt"). A plug-in
// gives such a name as UTF-8 text in which every byte that is not part of a valid UTF-8 sequence
// is written as the four characters "\xHH" (two upper-case hex digits), and a backslash that
// would read as the start of such an escape as "\x5C". The text shows the user where the odd
// bytes are, two different names stay two different texts, and raw_name() gives back the exact
// bytes (for an export, or for a plug-in that looks the name up again). Header-only: C++17,
// no other library.
#ifndef QV_NAME_ESCAPE_H
#define QV_NAME_ESCAPE_H

#include <cstddef>
#include <string>

namespace qv {

namespace name_escape_detail {

inline int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Whether text holds an escape "\xHH" at at.
inline bool escape_at(const std::string& text, std::size_t at)
{
    return at + 3 < text.size() && text[at] == '\\' && text[at + 1] == 'x'
        && hex_value(text[at + 2]) >= 0 && hex_value(text[at + 3]) >= 0;
}

// The length of the valid UTF-8 sequence at at (shortest form, no surrogates, at most
// U+10FFFF); 0 when the byte there starts none.
inline std::size_t utf8_length_at(const std::string& bytes, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    }
    return length;
}

inline void append_escape(std::string& text, unsigned char byte)
{
    static const char digits[] = "0123456789ABCDEF";
    text += "\\x";
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
}

} // namespace name_escape_detail

// The name as the contract gives it: bytes as they are where they are UTF-8, escapes elsewhere.
inline std::string escaped_name(const std::string& bytes)
{
    using namespace name_escape_detail;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8_length_at(bytes, at);
        if (length == 0 || (bytes[at] == '\\' && escape_at(bytes, at))) {
            append_escape(text, static_cast<unsigned char>(bytes[at]));
            ++at;
            continue;
        }
        text.append(bytes, at, length);
        at += length;
    }
    return text;
}

// Whether escaped_name would give bytes back unchanged: the usual case, which needs no copy.
inline bool is_plain_name(const std::string& bytes)
{
    using namespace name_escape_detail;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8_length_at(bytes, at);
        if (length == 0 || (bytes[at] == '\\' && escape_at(bytes, at)))
            return false;
        at += length;
    }
    return true;
}

// The bytes that escaped_name made text from: every "\xHH" becomes its byte.
inline std::string raw_name(const std::string& text)
{
    using namespace name_escape_detail;
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (escape_at(text, at)) {
            bytes += static_cast<char>(hex_value(text[at + 2]) * 16 + hex_value(text[at + 3]));
            at += 4;
            continue;
        }
        bytes += text[at++];
    }
    return bytes;
}

} // namespace qv

#endif
