#include "folder_enum.h"

#include "fs_item.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

folder_enum* folder_enum::list(std::shared_ptr<const parent_folder> folder)
{
    DIR* dir = opendir(folder->path.c_str());
    if (!dir)
        folder->trace_error("cannot list", folder->path, errno);
    return new folder_enum(std::move(folder), dir);
}

folder_enum* folder_enum::nothing(std::shared_ptr<const parent_folder> folder)
{
    return new folder_enum(std::move(folder), nullptr);
}

folder_enum::folder_enum(std::shared_ptr<const parent_folder> folder, DIR* dir)
    : folder_(std::move(folder)), dir_(dir)
{
}

qv::item* folder_enum::next()
{
    while (dir_) {
        errno = 0;
        const dirent* entry = readdir(dir_);
        if (!entry) {
            if (errno != 0)
                folder_->trace_error("cannot list", folder_->path, errno);
            close_dir();
            return nullptr;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (qv::item* item = make_item(name))
            return item;
    }
    return nullptr;
}

void folder_enum::destroy()
{
    close_dir();
    delete this;
}

// Null for an entry that has gone since the folder was read.
qv::item* folder_enum::make_item(const char* name)
{
    struct stat st;
    const int dir_fd = dirfd(dir_);
    if (fstatat(dir_fd, name, &st, 0) == 0)
        return new fs_item(folder_, name, entry_info::from_stat(st));
    // The name is there but its link target is not (dangling, or a loop: ELOOP).
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return new fs_item(folder_, name, entry_info{});
    return nullptr;
}

void folder_enum::close_dir()
{
    if (dir_)
        closedir(dir_);
    dir_ = nullptr;
}
