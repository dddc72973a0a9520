// One entry of the local file system: a folder, a file, or an entry that cannot be opened.
#pragma once

#include "entry_info.h"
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

    // The entry called name in folder. info is what a listing already found out about it;
    // without it, the entry is looked up on first use.
    fs_item(std::shared_ptr<const parent_folder> folder, std::string name,
            std::optional<entry_info> info);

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
    // The modification time (of a link's target) in UTC; null when it is not known.
    const char* modified() override;
    qv::extents* extents() override;
    // Folders and files are exportable; every entry shows its plain name, since the order of a
    // listing means nothing.
    qv::item_flags flags() override;
    // The key is the NUL-terminated UTF-8 name of a sibling in the same folder; the result,
    // owned by the caller, is null when there is no such entry (or for the root, which has no
    // siblings). Names holding '/', "." and ".." are not siblings and give null.
    qv::item* find(qv::find_key key) override;
    // Forgets what was looked up, so that the next call sees the entry as it is now.
    void refresh() override;
    // See path_pattern.h. Null for the root, which takes no part of a path.
    const char* path_pattern() override;
    void destroy() override;

private:
    ~fs_item() = default;

    const entry_info& info();
    std::string path() const;

    std::shared_ptr<const parent_folder> folder_;
    std::string name_;
    std::optional<entry_info> info_;
    // Backs the last text returned by modified() or path_pattern().
    std::string text_;
};
