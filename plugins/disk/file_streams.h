// The data streams of a file: its default content, and on NTFS its named alternate streams.
#pragma once

#include <tsk/libtsk.h>

#include <string>
#include <vector>

struct file_stream {
    std::string name;  // empty for the default stream
    const TSK_FS_ATTR* attr;  // owned by the file's metadata
};

class file_system;

// The streams of a regular file, default first; empty when TSK can read no content for it or
// when the file's size is not plausible in fs. May load the file's attributes (its run list).
std::vector<file_stream> streams_of(const file_system& fs, TSK_FS_FILE* file);
