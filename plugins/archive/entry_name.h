// Entry paths and link targets as the plug-in contract gives names: the bytes that libarchive
// gives (UTF-8, or the archive's own bytes where the format keeps no character set; see
// utf8_names_scope.h), with every byte that is not UTF-8 escaped (qv/name_escape.h). Nothing is
// guessed from a code page: an export writes the bytes that the archive holds, as extraction
// tools do, and two names never become one.
#pragma once

#include <archive_entry.h>

#include <string>

// The entry's path; empty when libarchive has none.
std::string entry_path(archive_entry* entry);

// A path or link target as libarchive gives it (null for none), escaped.
std::string escaped_text(const char* bytes);
