// The entries of one local folder, read one at a time as the caller asks for them.
#pragma once

#include "parent_folder.h"

#include <qv/item.h>

#include <dirent.h>

#include <memory>
#include <string>

class folder_enum final : public qv::enumerator<qv::item> {
public:
    // The entries of folder->path; owned by the caller, released with destroy(). Nothing is read
    // before the first next(), so that a failure is reported as part of reading the entries: a
    // folder that cannot be opened then gives a trace and no entries.
    static folder_enum* list(std::shared_ptr<const parent_folder> folder);
    // No entries, for a folder that is not to be listed: the first next() traces
    // "not listing <path>: <reason>".
    static folder_enum* refused(std::shared_ptr<const parent_folder> folder, std::string reason);

    // The next entry in directory order, without "." and "..", owned by the caller; null at
    // the end. Each entry is looked up (fstatat, following links) but never opened. Entries that
    // cannot be looked up (a folder with read but no search right) are left out, with one trace
    // at the end that counts them.
    qv::item* next() override;
    // Closes the folder.
    void destroy() override;

private:
    folder_enum(std::shared_ptr<const parent_folder> folder, std::string refusal);
    ~folder_enum() = default;

    bool start();
    qv::item* make_item(const dirent& entry);
    void finish(int error);

    std::shared_ptr<const parent_folder> folder_;
    std::string refusal_; // why the folder is not listed; empty when it is
    bool started_ = false;
    DIR* dir_ = nullptr;
    unsigned long long unexamined_ = 0; // entries that could not be looked up
    int unexamined_error_ = 0;          // the errno of the first of them
};
