// What the local files plug-in knows about one directory entry: its kind, size and time.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>

struct entry_info {
    enum class kind_t : unsigned char {
        folder,
        file,       // a regular file: the only kind with content to read
        other,      // device, pipe, socket: shown, never opened
        unresolved  // a symbolic link whose target cannot be reached (dangling, loop)
    };

    kind_t kind = kind_t::unresolved;
    unsigned long long size = 0;  // meaningful for files only
    timespec modified{};          // meaningless for unresolved entries

    // The entry that st describes (a stat() result: links already followed).
    static entry_info from_stat(const struct stat& st);
    // Follows links with stat(); an entry that exists but whose target cannot be reached is
    // unresolved. Empty when there is no entry at path at all.
    static std::optional<entry_info> look_up(const std::string& path);
};
