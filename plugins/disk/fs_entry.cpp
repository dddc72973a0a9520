/*
 * Answers the explorer's questions about one entry from the TSK_FS_FILE it owns, with metadata
 * preferred and the directory name as fallback where there is none. The shown name is built once
 * in the constructor, while times, streams and states are worked out on each call. Folders hand on
 * a chain of their ancestors so that loops are caught, and content blocks share the file so that
 * its attributes stay loaded. Methods that return composed text, such as modified() and
 * path_pattern(), share one buffer, so a caller must copy a result before asking for the next.
 */
#include "fs_entry.h"

#include "entry_mode.h"
#include "entry_time.h"
#include "extent_list.h"
#include "fat_oem_name.h"
#include "file_streams.h"
#include "folder_enum.h"
#include "image_places.h"
#include "list_enum.h"
#include "ntfs_encryption.h"
#include "safe_name.h"
#include "stream_extents.h"
#include "stream_rwb.h"
#include "symlink_target.h"

// Shared with the local files plug-in.
#include "named_icon.h"
#include "path_pattern.h"
#include "rfc3339_utc.h"

#include <qv/name_escape.h>

namespace {

const char* const deleted_suffix = " (deleted)";

// The metadata's type decides when there is metadata; the type noted in the directory name counts
// only without it.
bool is_folder_file(const TSK_FS_FILE& file)
{
    if (file.meta)
        return TSK_FS_IS_DIR_META(file.meta->type);
    return file.name && file.name->type == TSK_FS_NAME_TYPE_DIR;
}

// FAT, exFAT and ISO 9660 keep no number for an entry: TSK's address there is a count of its own
// over the directory entries.
bool numbers_entries(TSK_FS_TYPE_ENUM type)
{
    return !TSK_FS_TYPE_ISFAT(type) && !TSK_FS_TYPE_ISISO9660(type);
}

// The name as the entry shows it, without the mark of a deleted one.
std::string shown_name(TSK_FS_INFO* fs, const TSK_FS_NAME* name)
{
    if (!name || !name->name)
        return safe_name(std::string());
    // Both the TSK name and the OEM decoding pass through safe_name(), so that find() compares
    // names in the same form as they are shown.
    return safe_name(fat_oem_name(fs, *name).value_or(name->name));
}

} // namespace

fs_entry::fs_entry(std::shared_ptr<file_system> fs, std::shared_ptr<const folder_chain> folder,
                   TSK_FS_FILE* file)
    : fs_(std::move(fs)), folder_(std::move(folder)), file_(file, tsk_fs_file_close)
{
    name_ = base_name();
    if (deleted())
        name_ += deleted_suffix;
}

qv::enumerator<qv::item>* fs_entry::children()
{
    if (!is_folder())
        return nullptr;
    // Without metadata, is_folder() can only have been true through the name, so name is not null
    // here.
    const TSK_INUM_T address = file_->meta ? file_->meta->addr : file_->name->meta_addr;
    // Example: with the chain 7, 5, 2 above this entry, an entry at address 5 is an ancestor met
    // again and gets an empty list.
    if (folder_ && folder_->contains(address)) {
        fs_->image().trace("folder " + name_ + " contains itself; its entries are left out");
        return folder_enum::empty(fs_);
    }
    // The new link points to the existing chain instead of copying it, so siblings share their
    // ancestors.
    return folder_enum::list(fs_,
                             std::make_shared<const folder_chain>(folder_chain{address, folder_}));
}

qv::icon* fs_entry::icon()
{
    if (is_folder())
        return new named_icon("folder.xpm");
    // The crossed-out file picture also tells the explorer that the entry is deleted.
    return new named_icon(deleted() ? "file_deleted.xpm" : "file.xpm");
}

qv::enumerator<qv::rwb>* fs_entry::rwbs()
{
    std::vector<file_stream> streams = streams_of(*fs_, file_.get());
    if (streams.empty())
        return nullptr;
    std::vector<qv::rwb*> blocks;
    for (const file_stream& stream : streams) {
        // A stream "x" of "notes" becomes "notes:x"; for a deleted file it is "notes (deleted):x",
        // as name_ carries the suffix.
        const std::string block_name =
            stream.name.empty() ? name_ : name_ + ':' + safe_name(stream.name);
        // The attribute belongs to the file's metadata, so the block is given a share of file_ to
        // keep it valid after this entry is destroyed.
        blocks.push_back(new stream_rwb(fs_, file_, stream.attr, block_name));
    }
    return new list_enum<qv::rwb>(std::move(blocks));
}

bool fs_entry::is_folder()
{
    return is_folder_file(*file_);
}

unsigned long long fs_entry::size()
{
    // Only regular files report a size; folders, links and entries without metadata do not, nor
    // does a negative size.
    if (!file_->meta || file_->meta->type != TSK_FS_META_TYPE_REG || file_->meta->size < 0)
        return qv::no_size;
    return static_cast<unsigned long long>(file_->meta->size);
}

const char* fs_entry::modified()
{
    const std::optional<timespec> time = entry_time(*fs_, *file_, qv::time_modified);
    if (!time)
        return nullptr;
    text_ = rfc3339_utc(*time);
    return text_.empty() ? nullptr : text_.c_str();
}

qv::extents* fs_entry::extents()
{
    // The runs of all streams go into one list, so the ranges do not tell which stream they came
    // from.
    byte_ranges ranges;
    for (const file_stream& stream : streams_of(*fs_, file_.get()))
        add_stream_extents(*fs_, *stream.attr, ranges);
    if (ranges.empty())
        return nullptr;
    const tsk_image& image = fs_->image();
    return new extent_list(image.extent_space(), image.outer_ranges(std::move(ranges)));
}

qv::item_flags fs_entry::flags()
{
    return qv::flag_plain_name | (exportable() ? qv::flag_exportable : 0);
}

qv::item* fs_entry::find(qv::find_key key)
{
    if (!key || !folder_)
        return nullptr;
    // The folder is listed afresh on each call, and the search ends at the first live entry whose
    // shown name equals key.
    TSK_FS_DIR* dir = fs_->open_folder(folder_->address);
    if (!dir)
        return nullptr;
    qv::item* found = nullptr;
    for (std::size_t i = 0; !found && i < tsk_fs_dir_getsize(dir); ++i) {
        const TSK_FS_NAME* name = tsk_fs_dir_get_name(dir, i);
        // Deleted entries are skipped, so a deleted file of the same name cannot be returned in
        // place of the live one.
        if (!name || (name->flags & TSK_FS_NAME_FLAG_UNALLOC) ||
            shown_name(fs_->info(), name) != key)
            continue;
        // If the matching entry cannot be opened, found stays null and the search goes on.
        if (TSK_FS_FILE* file = fs_->entry(dir, i))
            found = new fs_entry(fs_, folder_, file);
    }
    tsk_fs_dir_close(dir);
    // Drops any error left by the search, so that a later trace does not report it as its own.
    tsk_error_reset();
    return found;
}

// For a live "notes" where case matters the result is "?RE?(?-i)/notes(?:/\z)?(?![^/])". It
// matches in "/x/notes", "/x/notes/" and "/x/notes/old", but not in "/x/notes2", because the name
// must be followed by a slash or the end.
const char* fs_entry::path_pattern()
{
    text_ = "?RE?";
    if (!fs_->ignores_case())
        text_ += "(?-i)";
    // Uses the name without its suffix, which is added below as an optional group, so a deleted
    // entry matches in both forms.
    text_ += '/' + regex_escaped(base_name());
    if (deleted())
        text_ += "(?: \\(deleted\\))?";
    text_ += "(?:/\\z)?(?![^/])";
    return text_.c_str();
}

const char* fs_entry::locate(unsigned int space, unsigned long long offset,
                            qv::progress* progress, qv::place_kind* kind)
{
    return locate_in(fs_->shared_image(), space, offset, progress, kind, text_);
}

bool fs_entry::time(qv::time_kind kind, qv::instant* at)
{
    const std::optional<timespec> time = entry_time(*fs_, *file_, kind);
    if (!time)
        return false;
    *at = qv::instant{time->tv_sec, static_cast<unsigned int>(time->tv_nsec)};
    return true;
}

bool fs_entry::mode(unsigned int* mode)
{
    if (!file_->meta || !keeps_unix_modes(fs_->info()->ftype))
        return false;
    *mode = unix_mode(*file_->meta);
    return true;
}

bool fs_entry::owner(unsigned long long* user, unsigned long long* group)
{
    if (!file_->meta || !keeps_unix_modes(fs_->info()->ftype))
        return false;
    *user = file_->meta->uid;
    *group = file_->meta->gid;
    return true;
}

// The address comes from the metadata or, failing that, from the name. Outside NTFS the sequence
// is set to 0.
bool fs_entry::identifier(unsigned long long* number, unsigned int* sequence)
{
    const TSK_FS_TYPE_ENUM type = fs_->info()->ftype;
    if (!numbers_entries(type))
        return false;
    const bool ntfs = TSK_FS_TYPE_ISNTFS(type);
    if (file_->meta) {
        *number = file_->meta->addr;
        *sequence = ntfs ? file_->meta->seq : 0;
    } else if (file_->name) {
        *number = file_->name->meta_addr;
        *sequence = ntfs ? file_->name->meta_seq : 0;
    } else {
        return false;
    }
    return true;
}

const char* fs_entry::link_target()
{
    const std::optional<std::string> target = symlink_target(*file_);
    if (!target)
        return nullptr;
    text_ = qv::escaped_name(*target);
    return text_.c_str();
}

// The states are bits and can be combined: a deleted symbolic link carries both.
qv::item_state fs_entry::state()
{
    qv::item_state state = 0;
    if (deleted())
        state |= qv::state_deleted;
    if (file_->meta && file_->meta->type == TSK_FS_META_TYPE_LNK)
        state |= qv::state_link;
    if (ntfs_encrypted(*file_))
        state |= qv::state_encrypted;
    return state;
}

bool fs_entry::exportable()
{
    if (is_folder())
        return true;
    if (!file_->meta || file_->meta->type != TSK_FS_META_TYPE_REG)
        return false;
    // A live file's content can be read; whether a deleted one's still can, only its run list
    // tells, and loading that for every row would cost a large folder as much again.
    return !deleted() || !streams_of(*fs_, file_.get()).empty();
}

// The name's flag decides, not the metadata's; an entry without a name counts as live.
bool fs_entry::deleted() const
{
    return file_->name && (file_->name->flags & TSK_FS_NAME_FLAG_UNALLOC);
}

std::string fs_entry::base_name() const
{
    return shown_name(fs_->info(), file_->name);
}
