#include "volume_folder.h"

// Shared with the local files plug-in.
#include "path_pattern.h"

const char* volume_folder::path_pattern()
{
    pattern_ = "?RE?/" + regex_escaped(name_) + "(?:/\\z)?(?![^/])";
    return pattern_.c_str();
}
