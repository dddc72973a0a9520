/*
 * Chooses by kind first, then by marks: for a folder, a loop outranks a lock.
 */
#include "entry_icon.h"

namespace {

const char* folder_icon(const entry_info& info)
{
    if (info.loops)
        return "folder_loop.xpm";
    if (info.locked)
        return info.link ? "folder_link_locked.xpm" : "folder_locked.xpm";
    return info.link ? "folder_link.xpm" : "folder.xpm";
}

} // namespace

const char* entry_icon(const entry_info& info)
{
    switch (info.kind) {
    case entry_info::kind_t::folder:
        return folder_icon(info);
    case entry_info::kind_t::unresolved:
        // A default entry_info, which a failed lookup leaves, is unresolved but no link: it shows
        // as a file.
        return info.link ? "link_broken.xpm" : "file.xpm";
    default:
        return info.link ? "file_link.xpm" : "file.xpm";
    }
}
