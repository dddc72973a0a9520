// The entries of one local folder, read one at a time as the caller asks for them.
#pragma once

#include "parent_folder.h"

#include <qv/item.h>

#include <dirent.h>

#include <memory>

class folder_enum final : public qv::enumerator<qv::item> {
public:
    // Opens folder->path for listing; owned by the caller, released with destroy(). A folder
    // that cannot be opened gives a trace and an enumerator that is empty.
    static folder_enum* list(std::shared_ptr<const parent_folder> folder);
    // An enumerator of nothing, for a folder that is not to be listed.
    static folder_enum* nothing(std::shared_ptr<const parent_folder> folder);

    // The next entry in directory order, without "." and "..", owned by the caller; null at
    // the end. Each entry is looked up (fstatat, following links) but never opened.
    qv::item* next() override;
    // Closes the folder.
    void destroy() override;

private:
    folder_enum(std::shared_ptr<const parent_folder> folder, DIR* dir);
    ~folder_enum() = default;

    qv::item* make_item(const char* name);
    void close_dir();

    std::shared_ptr<const parent_folder> folder_;
    DIR* dir_;
};
