#include "entry_info.h"

#include "listing_rights.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>


entry_info entry_info::from_stat(const struct stat& st)
{
    entry_info info;
    if (S_ISDIR(st.st_mode))
        info.kind = kind_t::folder;
    else if (S_ISREG(st.st_mode))
        info.kind = kind_t::file;
    else
        info.kind = kind_t::other;
    info.size = static_cast<unsigned long long>(st.st_size);
    info.modified = st.st_mtim;
    return info;
}

// Both marks come from what the listing already has: the way down, and the stat's mode bits.
// Only a folder that the bits refuse costs a system call more, which has the last word: an
// access check for every folder would add half the time of the listing itself.
void entry_info::mark_folder(int dir_fd, const char* name, const struct stat& st,
                             const parent_folder& folder)
{
    loops = folder.on_the_way(st.st_dev, st.st_ino) != nullptr;
    locked = !loops && !mode_allows_listing(st)
        && faccessat(dir_fd, name, R_OK | X_OK, 0) != 0;
}

std::optional<entry_info> entry_info::examine(int dir_fd, const char* name, unsigned char type,
                                              const parent_folder& folder)
{
    struct stat st;
    bool link = type == DT_LNK;
    if (type == DT_UNKNOWN) {
        if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        link = S_ISLNK(st.st_mode);
    }
    if (fstatat(dir_fd, name, &st, 0) != 0) {
        // A link whose target cannot be reached (dangling, or a loop of links: ELOOP) is shown
        // as such; anything else has gone since the folder was read, or cannot be looked up.
        if (!link)
            return std::nullopt;
        entry_info broken;
        broken.link = true;
        return broken;
    }
    entry_info info = from_stat(st);
    info.link = link;
    if (info.kind == kind_t::folder)
        info.mark_folder(dir_fd, name, st, folder);
    return info;
}

std::optional<entry_info> entry_info::look_up(const std::string& path,
                                              const parent_folder& folder)
{
    return examine(AT_FDCWD, path.c_str(), DT_UNKNOWN, folder);
}
