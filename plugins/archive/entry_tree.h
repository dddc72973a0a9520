// The entries of an archive as a tree of folders, built from their paths in archive order:
// folders that the archive does not list are made from the paths, a path listed twice is one
// node whose last entry wins (as extraction tools do), and every node keeps the number of the
// entry that carries its data so that reads can go through the archive in its own order, and
// what the format keeps of its times, mode, owner and inode (see entry_metadata.h). A file
// and a folder at one path are two nodes; the file's shown (and exported) name is marked, as
// "same (file)" beside the folder "same", so that both can be seen and written.
#pragma once

#include "child_index.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// special: a device, a pipe or a socket, shown without data.
enum class node_kind : unsigned char { folder, file, symlink, hardlink, special };

// The times of an entry, in the order of qv::time_kind.
enum class entry_time : unsigned char { modified, accessed, changed, created };
constexpr std::size_t entry_time_count = 4;

// The numeric ids of an entry's owner and group.
struct entry_owner {
    std::uint32_t user = 0;
    std::uint32_t group = 0;
};

// What the listing found out about one entry; each optional field is empty where the format
// keeps none.
struct entry_fields {
    std::string path;
    node_kind kind = node_kind::file;
    long ordinal = -1;                       // its place in the archive, from 0
    unsigned long long size = 0;
    std::array<std::optional<timespec>, entry_time_count> times;  // by entry_time
    std::optional<unsigned int> mode;        // type and permission bits, as st_mode holds them
    std::optional<entry_owner> owner;
    std::optional<unsigned long long> identifier;  // the inode number the archive recorded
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
    std::uint32_t mode = 0;                  // when has_mode
    entry_owner owner;                       // when has_owner
    std::uint32_t details = 0;               // 1 + its index in the tree's details; 0 for none
    node_kind kind = node_kind::folder;
    bool encrypted = false;
    bool has_mode = false;
    bool has_owner = false;

    static constexpr std::int32_t no_time = -1;

    std::optional<timespec> modified() const;
    void set_modified(const std::optional<timespec>& time);
};

// What few entries have, kept beside the nodes so that the nodes stay small: the times after
// the modification time, the identifier and a symbolic link's target.
struct entry_details {
    std::int64_t seconds[3] = {};            // accessed, changed, created
    std::int32_t nanoseconds[3] = {entry_node::no_time, entry_node::no_time, entry_node::no_time};
    unsigned long long identifier = 0;
    std::size_t link_at = 0;                 // the link's target in the tree's name store
    bool has_identifier = false;
};

class entry_tree {
public:
    static constexpr std::size_t root = 0;
    // The most nodes a tree holds, folders made from the paths included: a compressed tar of
    // empty entries packs millions of headers into a few megabytes. At about 110 bytes a node at
    // the listing's peak (names of a few characters) the most costs some 900 MB, and up to 60
    // bytes more a node for the entries with details (cpio's inode numbers, pax's times).
    static constexpr std::size_t max_nodes = 8000000;

    entry_tree();

    // False, and nothing added, when the entry would take the tree beyond max_nodes.
    bool add(entry_fields entry);
    // Once every entry is added: resolves the hard links, marks the names of files beside
    // folders, and frees what only adding needs. Says which hard links name a member that the
    // archive does not hold.
    std::vector<std::string> complete();

    const entry_node& node(std::size_t index) const { return nodes_[index]; }
    const char* name(std::size_t index) const { return names_.data() + nodes_[index].name_at; }
    std::size_t size() const { return nodes_.size(); }

    std::optional<timespec> time(std::size_t index, entry_time kind) const;
    std::optional<unsigned long long> identifier(std::size_t index) const;
    // A symbolic link's target; null for a node that is no symbolic link.
    const char* link_target(std::size_t index) const;
    // The node beside index (in the same folder) whose shown name is name, itself included;
    // nothing when there is none. The names are looked through one by one: the index by name
    // is gone once the tree is complete, and a folder's files are few beside the cost of reading
    // what is found.
    std::optional<std::size_t> sibling(std::size_t index, std::string_view name) const;

    // Marks the nodes that read the data of entry ordinal as damaged, for why, and every folder
    // above them; a node keeps the first reason it was given. Encrypted nodes are left as they
    // are: their failure may be a wrong password.
    void mark_damaged(long ordinal, const std::string& why);
    // Why the node cannot be read in full (for a folder: a node below it); null for a sound one.
    const char* damage(std::size_t index) const;

private:
    // A hard link reads the data of the entry it names, once that entry is known; one whose
    // target is missing keeps no data (its path is returned).
    std::vector<std::string> resolve_hard_links();
    // A file that carries the data of a set of hard links lends it to the member it names when
    // that member came without data.
    void lend_data_of_link_sets();
    // Everything of the node that a later entry at the same path replaces.
    void set_metadata(std::size_t at, const entry_fields& entry);
    void set_details(entry_node& node, const entry_fields& entry);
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
    std::vector<entry_details> details_;
    struct pending_link {
        std::size_t node;
        std::string target;
        std::string path;                    // the link's own, for the trace of a missing target
    };
    std::vector<pending_link> hard_links_;
    std::vector<std::pair<std::size_t, std::string>> data_links_;
    // By node; damage is found rarely, and mostly only once a read meets it.
    std::unordered_map<std::size_t, std::string> damage_;
};
