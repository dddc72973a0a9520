// A walk over an archive held in memory, through the plug-in's open as the engine calls it: every
// entry listed, every file read to its end in order, and read once more out of order.
#pragma once

#include <map>
#include <string>

struct walk_result {
    bool opened = false;
    std::string traces;                          // concatenated
    // Every item by its path ("a/b.txt", folders with a final "/"): its size (-1 for none) and
    // the first MiB of its data; "(no data)" for an item without a block, and "(shown twice)"
    // after the data of a path that two items have.
    std::map<std::string, std::pair<long long, std::string>> items;
    unsigned long long bytes_read = 0;           // from the archive's own block
    int prompts = 0;                             // password questions asked
};

// Opens data (an archive named name) through the archive plug-in and walks it. password
// answers the first prompt (a second one is cancelled). Without out_of_order the walk reads as
// an export does, each file once from its start to its end.
walk_result walk_archive(const std::string& data, const std::string& password = "x",
                         const std::string& name = "input.bin", bool out_of_order = true);
