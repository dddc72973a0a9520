// One entry of the local file system: a folder, a file, or an entry that cannot be opened.
#pragma once

#include "entry_info.h"
#include "entry_status.h"
#include "parent_folder.h"

#include <qv/item.h>

#include <memory>
#include <optional>
#include <string>

class fs_item final : public qv::item {
public:
    // The file-system root "/"; the caller owns it and releases it with destroy(). cb receives
    // the traces of the root and of everything obtained through it.
    static fs_item* make_root(qv::callbacks* cb);

    // The entry called name (its bytes as the file system holds them) in folder. info is what
    // a listing already found out about it; without it, the entry is looked up on first use.
    fs_item(std::shared_ptr<const parent_folder> folder, std::string name,
            std::optional<entry_info> info);

    // The name, its bytes that are not UTF-8 escaped (qv/name_escape.h).
    const char* name() override;
    // A folder's entries, listed lazily; empty (with a trace as the listing is read) when the
    // folder cannot be read or leads back to a folder on the way down to it. Null for anything
    // else. Owned by the caller.
    qv::enumerator<qv::item>* children() override;
    // An image of the icons folder (see entry_icon.h), owned by the caller.
    qv::icon* icon() override;
    // A regular file's one block, its content; null for anything else. Owned by the caller.
    qv::enumerator<qv::rwb>* rwbs() override;
    const char* open_with() override;
    bool is_folder() override;
    // A regular file's size; qv::no_size for anything else.
    unsigned long long size() override;
    // The modification time (of a link's target, as the listing shows a link) in UTC, to the
    // hundredth of a second; null when it is not known.
    const char* modified() override;
    qv::extents* extents() override;
    // Folders and files are exportable; every entry shows its plain name, since the order of a
    // listing means nothing.
    qv::item_flags flags() override;
    // The key is the name of a sibling in the same folder, as name() gives it; the result,
    // owned by the caller, is null when there is no such entry (or for the root, which has no
    // siblings). Names holding '/', "." and ".." are not siblings and give null.
    qv::item* find(qv::find_key key) override;
    // Forgets what was looked up, so that the next call sees the entry as it is now.
    void refresh() override;
    // See path_pattern.h: of the name as name() gives it. Null for the root, which takes no
    // part of a path.
    const char* path_pattern() override;

    // What an exact copy needs, of the entry itself: for a symbolic link, the link's own times,
    // mode (mode_link and its bits), owner and inode, not its target's. Each is looked up when
    // first asked for (a listing stays as cheap as it was) and kept until refresh().
    bool time(qv::time_kind kind, qv::instant* at) override;
    bool mode(unsigned int* mode) override;
    bool owner(unsigned long long* user, unsigned long long* group) override;
    // The inode number, sequence 0.
    bool identifier(unsigned long long* number, unsigned int* sequence) override;
    // A symbolic link's target as it stores it, escaped as names are; null for anything else.
    const char* link_target() override;
    // state_link for a symbolic link (which is still listed and browsed as what it leads to).
    qv::item_state state() override;
    void destroy() override;

private:
    ~fs_item() = default;

    const entry_info& info();
    // Null when the entry cannot be looked up; a failed look-up is tried again at the next call.
    const entry_status* status();
    std::string path() const;

    std::shared_ptr<const parent_folder> folder_;
    std::string name_;
    std::optional<entry_info> info_;
    std::unique_ptr<const entry_status> status_; // null until it is first looked up
    // Backs the last text returned by name() (for an escaped name), modified(), path_pattern()
    // or link_target().
    std::string text_;
};
