// The folder that listed entries lie in, shared by every entry of one listing.
#pragma once

#include <qv/item.h>

#include <sys/types.h>

#include <memory>
#include <string>

struct parent_folder {
    // Absolute path of the folder; empty for the root's (the root has no siblings).
    std::string path;
    // The callbacks given to "root": traces go there. Valid while any object of ours lives.
    qv::callbacks* cb;
    // The folder that this one was listed in (null for the root's), and the identity of this
    // folder's directory: the way from the root down to an entry, by which a link back to one
    // of its own ancestors is told from a folder that merely looks alike.
    std::shared_ptr<const parent_folder> above;
    dev_t device = 0;
    ino_t inode = 0;

    // The folder on the way down to here (this one included) whose directory is (device,
    // inode), or null.
    const parent_folder* on_the_way(dev_t device, ino_t inode) const;

    // The path of the entry called name in this folder.
    std::string child_path(const std::string& name) const;
    // One trace line "<action> <path>: <reason>".
    void trace(const char* action, const std::string& entry_path, const std::string& reason) const;
    // The same with the text of the errno value error as the reason.
    void trace_error(const char* action, const std::string& entry_path, int error) const;
    // The text of the errno value error.
    static std::string error_text(int error);
};
