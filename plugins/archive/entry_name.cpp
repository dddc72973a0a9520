/*
 * Turns an entry's stored path or link target into the name to show: a zip path that is not plain
 * is first converted from CP437, and names that are still not plain are escaped.
 */
#include "entry_name.h"

#include <qv/name_escape.h>

#include <iconv.h>

namespace {

// text read as CP437, in UTF-8; empty when the conversion is not at hand.
std::string from_cp437(const std::string& text)
{
    iconv_t converter = iconv_open("UTF-8", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::string();
    // A CP437 character takes at most three bytes in UTF-8, so the output always fits.
    std::string result(text.size() * 3, '\0');
    char* in = const_cast<char*>(text.data());
    char* out = result.data();
    std::size_t in_left = text.size(), out_left = result.size();
    const bool done = iconv(converter, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!done)
        return std::string();
    // Cuts the unused tail: the single byte 0x82 (é) fills 2 of 3 bytes, which leaves a size of 2.
    result.resize(result.size() - out_left);
    return result;
}

} // namespace

std::string entry_path(archive_entry* entry, bool in_zip)
{
    const char* stored = archive_entry_pathname(entry);
    if (!stored)
        return std::string();
    const std::string bytes(stored);
    if (in_zip && !qv::is_plain_name(bytes)) {
        // An empty result falls through to escaping the stored bytes.
        if (const std::string read = from_cp437(bytes); !read.empty())
            return qv::escaped_name(read);
    }
    return escaped_text(stored);
}

std::string escaped_text(const char* bytes)
{
    if (!bytes)
        return std::string();
    const std::string raw(bytes);
    return qv::is_plain_name(raw) ? raw : qv::escaped_name(raw);
}
