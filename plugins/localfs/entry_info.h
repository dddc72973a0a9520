// What the local files plug-in knows about one directory entry: its kind, size, time, and the
// marks its icon shows.
#pragma once

#include "parent_folder.h"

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
    bool link = false;            // the entry is a symbolic link; the rest describes its target
    bool locked = false;          // a folder that the user may not list (read and search rights)
    bool loops = false;           // a folder met again on the way down to it: it is not listed

    // The entry called name in the folder open as dir_fd (AT_FDCWD with an absolute name), as
    // listed in folder. type is the listing's d_type (DT_UNKNOWN when not known); links are
    // followed. Empty when there is no entry of that name, with errno telling why.
    static std::optional<entry_info> examine(int dir_fd, const char* name, unsigned char type,
                                             const parent_folder& folder);
    // The entry at the absolute path, whose folder is folder.
    static std::optional<entry_info> look_up(const std::string& path,
                                             const parent_folder& folder);

private:
    static entry_info from_stat(const struct stat& st);
    void mark_folder(int dir_fd, const char* name, const struct stat& st,
                     const parent_folder& folder);
};
