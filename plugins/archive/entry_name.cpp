#include "entry_name.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t sequence_length(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80)
        return 1;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    }
    const std::uint8_t second = byte(i + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

// text read as charset, in UTF-8; a byte that charset lacks becomes U+FFFD.
std::string from_charset(const std::string& text, const char* charset)
{
    iconv_t converter = iconv_open("UTF-8", charset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string result;
    char out[256];
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    while (in_left > 0) {
        char* out_next = out;
        std::size_t out_left = sizeof out;
        const std::size_t done = iconv(converter, &in, &in_left, &out_next, &out_left);
        result.append(out, static_cast<std::size_t>(out_next - out));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            result += "\xEF\xBF\xBD";
            ++in;
            --in_left;
        }
    }
    iconv_close(converter);
    return result;
}

bool is_ascii(const char* text)
{
    for (; *text; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool is_utf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequence_length(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Stored bytes in plain ASCII read the same in UTF-8 and in every character set that names are
// converted from here: only the names beyond it pay for a conversion.
std::string entry_path(archive_entry* entry, const char* legacy_charset)
{
    const char* stored = archive_entry_pathname(entry);
    if (stored && is_ascii(stored))
        return stored;
    const char* converted = archive_entry_pathname_utf8(entry);
    if (converted && is_utf8(converted))
        return converted;
    const std::string bytes = stored ? stored : "";
    return is_utf8(bytes) ? bytes : from_charset(bytes, legacy_charset);
}
