#include "volume_folder.h"

// Shared with the local files plug-in.
#include "named_icon.h"
#include "path_pattern.h"

qv::icon* volume_folder::icon()
{
    return new named_icon("folder.xpm");
}

const char* volume_folder::path_pattern()
{
    pattern_ = "?RE?/" + regex_escaped(name_) + "(?:/\\z)?(?![^/])";
    return pattern_.c_str();
}
