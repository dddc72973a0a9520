// Entry paths and link targets as the plug-in contract gives names: the bytes that libarchive
// gives (UTF-8, or the archive's own bytes where the format keeps no character set; see
// utf8_names_scope.h), with every byte that is not UTF-8 escaped (qv/name_escape.h), so that two
// names never become one and an export writes the bytes the archive holds, as extraction tools
// do. The one character set that is read is the zip format's own: a zip name without the UTF-8
// flag is CP437 by the format's definition, as Windows writes it, and CP437 gives every byte
// a character of its own.
#pragma once

#include <archive_entry.h>

#include <string>

// The entry's path; empty when libarchive has none. in_zip: the entry is a zip's.
std::string entry_path(archive_entry* entry, bool in_zip);

// A path or link target as libarchive gives it (null for none), escaped.
std::string escaped_text(const char* bytes);
