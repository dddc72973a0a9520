/*
 * Turns one TSK directory listing into fs_entry items, one for each call of next(). Entries are
 * first filtered by name and address, which needs no metadata, and then opened through
 * file_system::entry() and filtered by metadata type. The listing stays open until destroy(),
 * which the caller must call to release it.
 */
#include "folder_enum.h"

#include "fs_entry.h"

#include <cstring>
#include <string>

folder_enum* folder_enum::list(std::shared_ptr<file_system> fs,
                               std::shared_ptr<const folder_chain> folder)
{
    // The address is read before folder is moved below. A null dir is kept and makes next() report
    // the end at once.
    TSK_FS_DIR* dir = fs->open_folder(folder->address);
    return new folder_enum(std::move(fs), std::move(folder), dir);
}

folder_enum* folder_enum::empty(std::shared_ptr<file_system> fs)
{
    return new folder_enum(std::move(fs), nullptr, nullptr);
}

folder_enum::folder_enum(std::shared_ptr<file_system> fs,
                         std::shared_ptr<const folder_chain> folder, TSK_FS_DIR* dir)
    : fs_(std::move(fs)), folder_(std::move(folder)), dir_(dir)
{
}

qv::item* folder_enum::next()
{
    while (dir_ && next_ < tsk_fs_dir_getsize(dir_)) {
        // The index moves on before any continue, so a skipped entry is not visited again.
        const std::size_t index = next_++;
        if (!listed(index))
            continue;
        TSK_FS_FILE* file = fs_->entry(dir_, index);
        if (!file) {
            // Left out of the folder, but never without a word.
            fs_->image().trace_tsk_error(std::string("cannot open the entry \"")
                                         + tsk_fs_dir_get_name(dir_, index)->name
                                         + "\"; it is left out of its folder");
            continue;
        }
        // Only the loaded metadata tells these types, so the file is already open here and has to
        // be closed before moving on.
        if (file->meta && (file->meta->type == TSK_FS_META_TYPE_VIRT ||
                           file->meta->type == TSK_FS_META_TYPE_VIRT_DIR)) {
            tsk_fs_file_close(file);
            continue;
        }
        // The new item takes over file and shares the folder chain, so it can outlive this
        // enumerator.
        return new fs_entry(fs_, folder_, file);
    }
    return nullptr;
}

void folder_enum::destroy()
{
    // Closed while fs_ still keeps the file system open, which the delete below may end.
    if (dir_)
        tsk_fs_dir_close(dir_);
    delete this;
}

bool folder_enum::listed(std::size_t index) const
{
    const TSK_FS_NAME* name = tsk_fs_dir_get_name(dir_, index);
    if (!name || !name->name)
        return false;
    if (std::strcmp(name->name, ".") == 0 || std::strcmp(name->name, "..") == 0)
        return false;
    return name->meta_addr != TSK_FS_ORPHANDIR_INUM(fs_->info());
}
