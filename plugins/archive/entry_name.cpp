#include "entry_name.h"

#include <qv/name_escape.h>

std::string entry_path(archive_entry* entry)
{
    return escaped_text(archive_entry_pathname(entry));
}

std::string escaped_text(const char* bytes)
{
    if (!bytes)
        return std::string();
    const std::string raw(bytes);
    return qv::is_plain_name(raw) ? raw : qv::escaped_name(raw);
}
