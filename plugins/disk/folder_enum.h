// The entries of one folder of a file system, made into items as the caller asks for them.
#pragma once

#include "file_system.h"
#include "folder_chain.h"

#include <qv/item.h>

#include <memory>

class folder_enum final : public qv::enumerator<qv::item> {
public:
    // Reads the folder at folder->address; a folder that TSK cannot read gives a trace and an
    // empty list. Owned by the caller.
    static folder_enum* list(std::shared_ptr<file_system> fs,
                             std::shared_ptr<const folder_chain> folder);
    // An empty list.
    static folder_enum* empty(std::shared_ptr<file_system> fs);

    // The next entry, without "." and "..", TSK's own virtual files and its folder of orphan
    // files (which would read every metadata entry of the file system); null at the end.
    qv::item* next() override;
    void destroy() override;

private:
    folder_enum(std::shared_ptr<file_system> fs, std::shared_ptr<const folder_chain> folder,
                TSK_FS_DIR* dir);
    ~folder_enum() = default;

    bool listed(std::size_t index) const;

    std::shared_ptr<file_system> fs_;
    std::shared_ptr<const folder_chain> folder_;
    TSK_FS_DIR* dir_;
    std::size_t next_ = 0;
};
