/*
 * Picks the TSK attributes that hold a file's content and pairs each with a stream name.
 * streams_of turns away whatever is not a regular file of plausible size, then collects the data
 * attributes on NTFS or takes the one default attribute elsewhere. The attr pointers are borrowed
 * from the TSK_FS_FILE, so that file must stay open as long as they are used.
 */
#include "file_streams.h"

#include "file_system.h"

#include <cstdint>
#include <cstring>

namespace {

bool is_default_name(const char* name)
{
    return !name || !*name || std::strcmp(name, "$Data") == 0;
}

// TSK stores the type as read from a corrupt image, outside the enumeration's values: read it
// as the number it is.
std::uint32_t attribute_type(const TSK_FS_ATTR& attr)
{
    std::uint32_t type = 0;
    static_assert(sizeof attr.type == sizeof type);
    std::memcpy(&type, &attr.type, sizeof type);
    return type;
}

std::vector<file_stream> ntfs_streams(TSK_FS_FILE* file)
{
    std::vector<file_stream> streams;
    const int count = tsk_fs_file_attr_getsize(file);
    for (int i = 0; i < count; ++i) {
        const TSK_FS_ATTR* attr = tsk_fs_file_attr_get_idx(file, i);
        if (!attr || attribute_type(*attr) != TSK_FS_ATTR_TYPE_NTFS_DATA)
            continue;
        // Inserting at the front keeps the unnamed stream first even when TSK lists a named one
        // before it.
        if (is_default_name(attr->name))
            streams.insert(streams.begin(), file_stream{std::string(), attr});
        else
            streams.push_back(file_stream{attr->name, attr});
    }
    return streams;
}

} // namespace

std::vector<file_stream> streams_of(const file_system& fs, TSK_FS_FILE* file)
{
    // The size test has to come before the attribute calls below, since those may make TSK load
    // the run list.
    if (!file->meta || file->meta->type != TSK_FS_META_TYPE_REG || !fs.plausible_size(*file->meta))
        return {};
    if (TSK_FS_TYPE_ISNTFS(file->fs_info->ftype))
        return ntfs_streams(file);
    const TSK_FS_ATTR* attr = tsk_fs_file_attr_get(file);
    if (!attr) {
        tsk_error_reset();
        return {};
    }
    return {file_stream{std::string(), attr}};
}
