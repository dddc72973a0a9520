// Which entry of one file system occupies each byte that its entries occupy, learnt by one walk
// over its folders through the same entries that the folders list as items.
#pragma once

#include "file_system.h"

#include <qv/item.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Thrown by the walk when its progress asks it to stop.
struct walk_stopped {};

class fs_places {
public:
    // Walks every folder of fs from the root down; prefix begins every path ("/2" for a partition,
    // "" for a file system that fills the image). Reports the entries walked out of the file
    // system's metadata entries to progress, and throws walk_stopped when it says stop.
    static fs_places walk(const std::shared_ptr<file_system>& fs, const std::string& prefix,
                          qv::progress& progress);

    struct hit {
        const std::string* path;  // owned by the fs_places
        bool slack;               // past the end of the entry's data, in its last block
    };
    // The entry whose data occupies offset, a live one before a deleted one; none when no entry
    // does.
    std::optional<hit> find(unsigned long long offset) const;

private:
    struct run {
        unsigned long long end;      // past the run's last byte in the image
        unsigned long long logical;  // the stream's offset at the run's start
        unsigned long long size;     // the stream's size
        std::size_t entry;           // index into paths_
    };
    using runs = std::map<unsigned long long, run>;  // by image offset of the run's start

    void add(const file_system& fs, TSK_FS_FILE& file, const std::string& path);
    std::optional<hit> find_in(const runs& table, unsigned long long offset) const;

    runs live_;
    runs deleted_;
    std::vector<std::string> paths_;
};
