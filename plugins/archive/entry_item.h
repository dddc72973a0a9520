// One node of an archive's entry tree as an item: a folder, a file, or a link or special file
// that shows what it is and carries no data.
#pragma once

#include "archive_session.h"

#include <qv/item.h>

#include <memory>
#include <string>

class entry_item final : public qv::item {
public:
    entry_item(std::shared_ptr<archive_session> session, std::size_t node);

    // The node's children in archive order, so that an export reads the archive in one pass.
    // Owned by the caller.
    static qv::enumerator<qv::item>* children_of(std::shared_ptr<archive_session> session,
                                                 std::size_t node);

    const char* name() override;
    qv::enumerator<qv::item>* children() override;
    qv::icon* icon() override;
    // A file's one block (a hard link's is its target's data); null for anything else.
    qv::enumerator<qv::rwb>* rwbs() override;
    const char* open_with() override;
    bool is_folder() override;
    unsigned long long size() override;
    const char* modified() override;
    qv::extents* extents() override;
    // Folders and files with data are exportable; every row shows its plain name.
    qv::item_flags flags() override;
    // key: the shown name of another entry in the same folder (the files of an image set that
    // an archive holds together: segments, extents, a backing file); null for any other key.
    qv::item* find(qv::find_key key) override;
    void refresh() override;
    const char* path_pattern() override;
    // Each only where the archive's format keeps it (see entry_metadata.h).
    bool time(qv::time_kind kind, qv::instant* at) override;
    bool mode(unsigned int* mode) override;
    bool owner(unsigned long long* user, unsigned long long* group) override;
    // cpio's and xar's inode numbers, without a sequence.
    bool identifier(unsigned long long* number, unsigned int* sequence) override;
    const char* link_target() override;
    qv::item_state state() override;
    // Set once the listing or a read met damage in the entry's data (or below a folder).
    const char* damage() override;
    void destroy() override;

private:
    ~entry_item() = default;

    const entry_node& node() const { return session_->tree().node(node_); }
    bool has_data() const;

    std::shared_ptr<archive_session> session_;
    std::size_t node_;
    // Backs the last text returned by modified() or path_pattern().
    std::string text_;
};
