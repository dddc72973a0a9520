#include "symlink_target.h"

#include <algorithm>

namespace {

// Linux's PATH_MAX; an ext4 link holds at most one block. A longer claim is a damaged entry.
constexpr TSK_OFF_T longest_target = 4096;

// A target too long for the inode (ext's "slow" link) is the link's data, which TSK leaves unread.
std::optional<std::string> target_in_data(TSK_FS_FILE& file)
{
    const TSK_OFF_T size = file.meta->size;
    if (size <= 0 || size > longest_target)
        return std::nullopt;
    std::string target(static_cast<std::size_t>(size), '\0');
    if (tsk_fs_file_read(&file, 0, target.data(), target.size(), TSK_FS_FILE_READ_FLAG_NONE) !=
        size) {
        tsk_error_reset();
        return std::nullopt;
    }
    return target;
}

} // namespace

std::optional<std::string> symlink_target(TSK_FS_FILE& file)
{
    if (!file.meta || file.meta->type != TSK_FS_META_TYPE_LNK)
        return std::nullopt;
    std::optional<std::string> target = file.meta->link && *file.meta->link
                                            ? std::optional<std::string>(file.meta->link)
                                            : target_in_data(file);
    if (!target)
        return std::nullopt;
    target->resize(std::min(target->find('\0'), target->size()));
    return target->empty() ? std::nullopt : target;
}
