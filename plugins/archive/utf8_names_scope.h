// libarchive gives the names of some formats (7z, Joliet, a zip or pax header that says UTF-8)
// in the character set of the calling thread's locale: under the C locale it cannot give them at
// all, and under a Latin-1 one it would give other bytes. The names of the others (tar, cpio, a
// zip without that flag) come as the archive holds them, whatever the locale. While a scope
// lives, the thread's character set is UTF-8, so that every name comes either as UTF-8 or as
// its stored bytes. Other threads and the rest of the locale are left as they are.
#pragma once

#include <locale.h>

class utf8_names_scope {
public:
    utf8_names_scope();
    ~utf8_names_scope();
    utf8_names_scope(const utf8_names_scope&) = delete;
    utf8_names_scope& operator=(const utf8_names_scope&) = delete;

private:
    locale_t previous_ = nullptr;  // null when the thread's locale was not changed
};
