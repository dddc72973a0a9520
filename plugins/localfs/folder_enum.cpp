/*
 * Walks one directory stream, turning its entries into items on demand. The first next() opens the
 * stream through start, and the end of the entries or a read error closes it through finish, which
 * also reports what was left out. From then on dir_ is null and next() keeps returning null;
 * destroy closes a stream abandoned midway.
 */
#include "folder_enum.h"

#include "fs_item.h"

#include <cerrno>
#include <cstring>

folder_enum* folder_enum::list(std::shared_ptr<const parent_folder> folder)
{
    return new folder_enum(std::move(folder), std::string());
}

folder_enum* folder_enum::refused(std::shared_ptr<const parent_folder> folder,
                                  std::string reason)
{
    return new folder_enum(std::move(folder), std::move(reason));
}

folder_enum::folder_enum(std::shared_ptr<const parent_folder> folder, std::string refusal)
    : folder_(std::move(folder)), refusal_(std::move(refusal))
{
}

qv::item* folder_enum::next()
{
    if (!started_ && !start())
        return nullptr;
    while (dir_) {
        // readdir returns null both at the end and on an error; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* entry = readdir(dir_);
        if (!entry) {
            finish(errno);
            return nullptr;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (qv::item* item = make_item(*entry))
            return item;
    }
    return nullptr;
}

void folder_enum::destroy()
{
    if (dir_)
        closedir(dir_);
    delete this;
}

bool folder_enum::start()
{
    // Set before anything can fail, so that a refusal or failed opening is traced once, not at
    // every next().
    started_ = true;
    if (!refusal_.empty()) {
        folder_->trace("not listing", folder_->path, refusal_);
        return false;
    }
    dir_ = opendir(folder_->path.c_str());
    if (!dir_)
        folder_->trace_error("cannot list", folder_->path, errno);
    return dir_ != nullptr;
}

// Null for an entry that has gone since the folder was read, or that cannot be looked up.
qv::item* folder_enum::make_item(const dirent& entry)
{
    std::optional<entry_info> info =
        entry_info::examine(dirfd(dir_), entry.d_name, entry.d_type, *folder_);
    if (info)
        return new fs_item(folder_, entry.d_name, *info);
    // An entry that has vanished is dropped silently. Other failures are counted, and the first
    // one's errno is kept for finish, since later calls overwrite it.
    if (errno != ENOENT && unexamined_++ == 0)
        unexamined_error_ = errno;
    return nullptr;
}

void folder_enum::finish(int error)
{
    // The read error came in as an argument, so closedir may change errno.
    closedir(dir_);
    dir_ = nullptr;
    if (error != 0)
        folder_->trace_error("cannot list", folder_->path, error);
    if (unexamined_ > 0)
        folder_->trace("cannot look up entries of", folder_->path,
                       folder_->error_text(unexamined_error_) + " ("
                           + std::to_string(unexamined_) + " left out)");
}
