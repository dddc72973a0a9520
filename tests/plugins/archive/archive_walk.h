// A walk over an archive held in memory, through the plug-in's open as the engine calls it: every
// entry listed, every file read to its end in order, and read once more out of order.
#pragma once

#include <qv/item.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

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

// An archive (data, named name) opened through the archive plug-in. password answers the first
// prompt (a second one is cancelled).
class memory_archive {
public:
    explicit memory_archive(std::string data, std::string name = "input.bin",
                            std::string password = "x");
    ~memory_archive();
    memory_archive(const memory_archive&) = delete;
    memory_archive& operator=(const memory_archive&) = delete;

    bool opened() const;
    // The top-level items, in archive order; empty when the plug-in declined the data.
    const std::vector<owned<qv::item>>& top() const;
    // The item at path ("a/b.txt"), which lives as long as the archive; null when there is none.
    qv::item* item(const std::string& path);
    // The first block of the item at path; null when there is none.
    owned<qv::rwb> block(const std::string& path);

    std::string traces() const;
    unsigned long long bytes_read() const;
    int prompts() const;

private:
    struct state;
    std::unique_ptr<state> state_;
};

// Opens data through the archive plug-in and walks it. Without out_of_order the walk reads as an
// export does, each file once from its start to its end.
walk_result walk_archive(const std::string& data, const std::string& password = "x",
                         const std::string& name = "input.bin", bool out_of_order = true);
