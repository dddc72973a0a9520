// Entry paths as readable UTF-8: libarchive's conversion where it knows the archive's character
// set, otherwise the stored bytes, read as the legacy code page of the format when they are not
// UTF-8 already.
#pragma once

#include <archive_entry.h>

#include <string>

// The entry's path. legacy_charset ("CP437" for zip, "ISO-8859-1" elsewhere) is the character set
// of names that are neither converted by libarchive nor valid UTF-8.
std::string entry_path(archive_entry* entry, const char* legacy_charset);

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_utf8(const std::string& text);
