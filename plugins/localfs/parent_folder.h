// The folder that listed entries lie in, shared by every entry of one listing.
#pragma once

#include <qv/item.h>

#include <string>

struct parent_folder {
    // Absolute path of the folder; empty for the root's (the root has no siblings).
    std::string path;
    // The callbacks given to "root": traces go there. Valid while any object of ours lives.
    qv::callbacks* cb;

    // The path of the entry called name in this folder.
    std::string child_path(const std::string& name) const;
    // One trace line "<action> <path>: <reason>".
    void trace(const char* action, const std::string& entry_path, const std::string& reason) const;
    // The same with the text of the errno value error as the reason.
    void trace_error(const char* action, const std::string& entry_path, int error) const;
};
