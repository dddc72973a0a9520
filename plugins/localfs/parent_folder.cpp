#include "parent_folder.h"

#include <qv/name_escape.h>

#include <system_error>

std::string parent_folder::child_path(const std::string& name) const
{
    // "/" and "usr" give "/usr", not "//usr"; an empty path returns the name alone.
    if (path.empty() || path.back() == '/')
        return path + name;
    return path + '/' + name;
}

const parent_folder* parent_folder::on_the_way(dev_t wanted_device, ino_t wanted_inode) const
{
    for (const parent_folder* folder = this; folder; folder = folder->above.get()) {
        // A folder with an empty path is passed over without comparing its identity. Device and
        // inode must both match, since inode numbers repeat across file systems.
        if (!folder->path.empty() && folder->device == wanted_device
            && folder->inode == wanted_inode)
            return folder;
    }
    return nullptr;
}

void parent_folder::trace(const char* action, const std::string& entry_path,
                          const std::string& reason) const
{
    // Paths are bytes; a trace is UTF-8 text, so they are escaped as names are.
    const std::string line = std::string(action) + ' ' + entry_path + ": " + reason + '\n';
    cb->trace(qv::escaped_name(line).c_str());
}

void parent_folder::trace_error(const char* action, const std::string& entry_path,
                                int error) const
{
    trace(action, entry_path, error_text(error));
}

std::string parent_folder::error_text(int error)
{
    // generic_category's message is thread-safe, unlike strerror: reads run on the worker.
    return std::generic_category().message(error);
}
