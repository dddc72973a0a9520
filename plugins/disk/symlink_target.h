// The target of a symbolic link in a file system, as the link stores it.
#pragma once

#include <tsk/libtsk.h>

#include <optional>
#include <string>

// The bytes of file's target, never resolved and cut at a NUL; empty for an entry that is no
// symbolic link, and for a link whose target cannot be read or is longer than a path can be.
std::optional<std::string> symlink_target(TSK_FS_FILE& file);
