#include "parent_folder.h"

#include <system_error>

std::string parent_folder::child_path(const std::string& name) const
{
    if (path.empty() || path.back() == '/')
        return path + name;
    return path + '/' + name;
}

void parent_folder::trace(const char* action, const std::string& entry_path,
                          const std::string& reason) const
{
    const std::string line = std::string(action) + ' ' + entry_path + ": " + reason + '\n';
    cb->trace(line.c_str());
}

void parent_folder::trace_error(const char* action, const std::string& entry_path,
                                int error) const
{
    // generic_category's message is thread-safe, unlike strerror: reads run on the worker.
    trace(action, entry_path, std::generic_category().message(error));
}
