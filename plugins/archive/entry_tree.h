// The entries of an archive as a tree of folders, built from their paths in archive order:
// folders that the archive does not list are made from the paths, a path listed twice is one
// node whose last entry wins (as extraction tools do), and every node keeps the number of the
// entry that carries its data so that reads can go through the archive in its own order. A file
// and a folder at one path are two nodes; the file's shown (and exported) name is marked, as
// "same (file)" beside the folder "same", so that both can be seen and written.
#pragma once

#include "child_index.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// special: a device, a pipe or a socket, shown without data.
enum class node_kind : unsigned char { folder, file, symlink, hardlink, special };

// What the listing found out about one entry.
struct entry_fields {
    std::string path;
    node_kind kind = node_kind::file;
    long ordinal = -1;                       // its place in the archive, from 0
    unsigned long long size = 0;
    std::optional<timespec> modified;
    std::string link;                        // the target of a link
    // For a file that is also a hard link (cpio keeps the data of a set of links with one of
    // them): the other path of the set.
    std::string hard_link;
    bool encrypted = false;
};

// Kept small, as archives hold millions of entries: the name lives in the tree's name store and
// the children are a list through their next_sibling.
struct entry_node {
    unsigned long long size = 0;
    long ordinal = -1;                       // the entry whose data the node reads; -1 for none
    std::size_t name_at = 0;                 // where the name begins in the tree's name store
    std::int64_t seconds = 0;                // modified, when nanoseconds is not no_time
    std::int32_t nanoseconds = no_time;
    std::uint32_t parent = 0;
    std::uint32_t first_child = 0;           // 0 for none; children in order of first appearance
    std::uint32_t last_child = 0;
    std::uint32_t next_sibling = 0;          // 0 after the last child
    node_kind kind = node_kind::folder;
    bool encrypted = false;

    static constexpr std::int32_t no_time = -1;

    std::optional<timespec> modified() const;
    void set_modified(const std::optional<timespec>& time);
};

class entry_tree {
public:
    static constexpr std::size_t root = 0;
    // The most nodes a tree holds, folders made from the paths included: a compressed tar of
    // empty entries packs millions of headers into a few megabytes. At about 90 bytes a node at
    // the listing's peak (names of a few characters) the most costs some 700 MB.
    static constexpr std::size_t max_nodes = 8000000;

    entry_tree();

    // False, and nothing added, when the entry would take the tree beyond max_nodes.
    bool add(entry_fields entry);
    // Once every entry is added: resolves the hard links, marks the names of files beside
    // folders, and frees what only adding needs.
    void complete();

    const entry_node& node(std::size_t index) const { return nodes_[index]; }
    const char* name(std::size_t index) const { return names_.data() + nodes_[index].name_at; }
    std::size_t size() const { return nodes_.size(); }

private:
    // A hard link reads the data of the entry it names, once that entry is known; one whose
    // target is missing keeps no data. A file that carries the data of a set of hard links
    // lends it to the member it names when that member came without data.
    void resolve_hard_links();
    // Marks the names of files that have a folder of the same name beside them: "name (file)",
    // or "name (file 2)" when that is taken too, before the extension.
    void name_files_beside_folders();
    // The node at path (split as add() splits it), or nothing; a file before a folder of the
    // same name.
    std::optional<std::size_t> find(const std::string& path) const;

    std::size_t child(std::size_t parent, std::string_view name, bool folder);
    std::optional<std::size_t> existing_child(std::size_t parent, std::string_view name,
                                              bool folder) const;
    std::string free_file_name(std::size_t parent, const std::string& name) const;
    void append_child(std::size_t parent, std::size_t child);

    std::vector<entry_node> nodes_;
    std::string names_;                      // every node's name, each ended by a zero byte
    child_index index_;
    std::vector<std::pair<std::size_t, std::string>> hard_links_;
    std::vector<std::pair<std::size_t, std::string>> data_links_;
};
