// The entries of an archive as a tree of folders, built from their paths in archive order:
// folders that the archive does not list are made from the paths, a path listed twice is one
// node whose last entry wins (as extraction tools do), and every node keeps the number of the
// entry that carries its data so that reads can go through the archive in its own order. A file
// and a folder at one path are two nodes; the file's shown (and exported) name is marked, as
// "same (file)" beside the folder "same", so that both can be seen and written.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// special: a device, a pipe or a socket, shown without data.
enum class node_kind { folder, file, symlink, hardlink, special };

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

struct entry_node {
    std::string name;
    node_kind kind = node_kind::folder;
    long ordinal = -1;                       // the entry whose data the node reads; -1 for none
    unsigned long long size = 0;
    std::optional<timespec> modified;
    std::string link;
    bool encrypted = false;
    std::vector<std::size_t> children;       // in the order of their first appearance
};

class entry_tree {
public:
    static constexpr std::size_t root = 0;

    entry_tree();

    void add(entry_fields entry);
    // A hard link reads the data of the entry it names, once that entry is known; one whose
    // target is missing keeps no data. A file that carries the data of a set of hard links
    // lends it to the member it names when that member came without data.
    void resolve_hard_links();
    // Marks the names of files that have a folder of the same name beside them, once the
    // listing is complete: "name (file)", or "name (file 2)" when that is taken too, before
    // the extension.
    void name_files_beside_folders();

    const entry_node& node(std::size_t index) const { return nodes_[index]; }
    entry_node& node(std::size_t index) { return nodes_[index]; }
    std::size_t size() const { return nodes_.size(); }
    // The node at path (split as add() splits it), or nothing; a file before a folder of the
    // same name.
    std::optional<std::size_t> find(const std::string& path) const;

private:
    std::size_t child(std::size_t parent, const std::string& name, bool folder);
    std::optional<std::size_t> existing_child(std::size_t parent, const std::string& name,
                                              bool folder) const;
    std::string free_file_name(std::size_t parent, const std::string& name) const;

    std::vector<entry_node> nodes_;
    // Keyed by the parent's index and the name; a map per node would cost more for many files.
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<std::size_t> hard_links_;
    std::vector<std::pair<std::size_t, std::string>> data_links_;
};

// The path's components: empty ones and "." are dropped ("a//b/./c" is a, b, c, and "/etc/x" is
// etc, x); ".." stays a component of its own, for the export to refuse.
std::vector<std::string> path_components(const std::string& path);
