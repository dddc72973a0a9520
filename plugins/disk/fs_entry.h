// One entry of a file system in an image: a folder, a file, or something else (a link, a
// device), allocated or deleted.
#pragma once

#include "file_system.h"
#include "folder_chain.h"

#include <qv/item.h>

#include <memory>
#include <string>

class fs_entry final : public qv::item {
public:
    // The entry that file (from a listing of folder) describes; takes ownership of file.
    fs_entry(std::shared_ptr<file_system> fs, std::shared_ptr<const folder_chain> folder,
             TSK_FS_FILE* file);

    // The entry's name (see safe_name.h); a deleted entry's ends in " (deleted)", so that a
    // person sees it at once and its export does not overwrite a live file of the same name.
    const char* name() override { return name_.c_str(); }
    // A folder's entries, owned by the caller; empty with a trace for a folder that is one of
    // its own ancestors. Null for anything else.
    qv::enumerator<qv::item>* children() override;
    qv::icon* icon() override;
    // One block per data stream of a file: "name" for the default one, "name:stream" for NTFS
    // alternate streams. Null when there is no content to read.
    qv::enumerator<qv::rwb>* rwbs() override;
    const char* open_with() override { return nullptr; }
    bool is_folder() override;
    unsigned long long size() override;
    // The modification time in UTC, as entry_time() reads it; null when unknown.
    const char* modified() override;
    // The data runs of every stream as byte ranges of the image (see stream_extents.h).
    qv::extents* extents() override;
    // Plain names; folders and files with readable content are exportable.
    qv::item_flags flags() override;
    // The key is the name of a live sibling in the same folder, as name() gives it.
    qv::item* find(qv::find_key key) override;
    // The image does not change under us: nothing to drop.
    void refresh() override {}
    // "/name", case-insensitive where the file system is; a deleted entry also answers to its
    // name without the suffix.
    const char* path_pattern() override;
    // What lies at offset of the image's space (see image_places.h).
    const char* locate(unsigned int space, unsigned long long offset, qv::progress* progress,
                       qv::place_kind* kind) override;
    // Each kind as entry_time() reads it.
    bool time(qv::time_kind kind, qv::instant* at) override;
    // Only where the file system keeps POSIX modes and owners (see entry_mode.h).
    bool mode(unsigned int* mode) override;
    bool owner(unsigned long long* user, unsigned long long* group) override;
    // The inode or MFT entry, as istat takes it; on NTFS with the MFT entry's sequence. None on
    // FAT, exFAT and ISO 9660, whose entries have no number.
    bool identifier(unsigned long long* number, unsigned int* sequence) override;
    // Escaped as a name is (see safe_name.h), without its other changes: a target holds '/'.
    const char* link_target() override;
    // Deleted, a symbolic link, or an NTFS file that EFS encrypted.
    qv::item_state state() override;
    void destroy() override { delete this; }

    // TSK's view of the entry, owned by the entry.
    TSK_FS_FILE& file() const { return *file_; }

private:
    ~fs_entry() = default;

    bool exportable();
    bool deleted() const;
    std::string base_name() const;

    std::shared_ptr<file_system> fs_;
    std::shared_ptr<const folder_chain> folder_;
    std::shared_ptr<TSK_FS_FILE> file_;
    std::string name_;
    std::string text_;  // backs the last modified(), path_pattern(), locate() or link_target()
};
