/*
 * Builds a folder tree in one vector whose nodes refer to each other by index. add walks a path
 * from the root, makes the nodes it lacks and fills in the last one. Hard links are only noted
 * then, since their targets may come later in the archive; resolve_hard_links settles them and so
 * belongs after the last add. index_ has to gain a key with every node below the root, or a
 * repeated path would produce a second node.
 */
#include "entry_tree.h"

namespace {

// The index fills a fixed number of bytes at the front, so two different pairs of parent and name
// cannot share a key, whatever the name contains.
std::string key_of(std::size_t parent, const std::string& name)
{
    std::string key(reinterpret_cast<const char*>(&parent), sizeof parent);
    return key + name;
}

} // namespace

std::vector<std::string> path_components(const std::string& path)
{
    std::vector<std::string> components;
    std::size_t start = 0;
    // When start equals the size, substr still returns an empty string, which is dropped: "a/"
    // gives just a.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(start, end - start);
        if (!component.empty() && component != ".")
            components.push_back(std::move(component));
        start = end + 1;
    }
    return components;
}

entry_tree::entry_tree() : nodes_(1)
{
}

void entry_tree::add(entry_fields entry)
{
    std::vector<std::string> components = path_components(entry.path);
    // "." or "/" is the archive's own top (iso9660 lists it): nothing to show. An entry whose
    // path is empty still shows, under an empty name.
    if (components.empty() && !entry.path.empty())
        return;
    if (components.empty())
        components.emplace_back();
    std::size_t at = root;
    for (const std::string& component : components)
        at = child(at, component);
    // Taken after the walk, because child can grow nodes_ and move the nodes.
    entry_node& node = nodes_[at];
    // A folder that already holds entries stays one: the entries below it must stay reachable.
    if (node.kind == node_kind::folder && (entry.kind == node_kind::folder || !node.children.empty())) {
        if (entry.kind == node_kind::folder)
            node.modified = entry.modified;
        return;
    }
    // A node fresh from child is a folder without children, so a new file or link gets here too,
    // as does a repeated path whose later entry overwrites the earlier one.
    node.kind = entry.kind;
    node.ordinal = entry.kind == node_kind::folder ? -1 : entry.ordinal;
    node.size = entry.size;
    node.modified = entry.modified;
    node.link = std::move(entry.link);
    node.encrypted = entry.encrypted;
    if (entry.kind == node_kind::hardlink)
        hard_links_.push_back(at);
    if (!entry.hard_link.empty())
        data_links_.emplace_back(at, std::move(entry.hard_link));
}

void entry_tree::resolve_hard_links()
{
    // This pass has to come first: a member that receives data becomes a file, so the second pass
    // skips it and can use it as a target. If a is empty and c holds 10 bytes and names a, then a
    // takes c's ordinal and size 10, and a link to a gets the same.
    for (const auto& [at, path] : data_links_) {
        const std::optional<std::size_t> member = find(path);
        entry_node& data = nodes_[at];
        if (!member || data.kind != node_kind::file)
            continue;
        entry_node& other = nodes_[*member];
        if ((other.kind == node_kind::file || other.kind == node_kind::hardlink) && other.size == 0) {
            other.kind = node_kind::file;
            other.ordinal = data.ordinal;
            other.size = data.size;
            other.encrypted = data.encrypted;
        }
    }
    data_links_.clear();
    for (const std::size_t at : hard_links_) {
        entry_node& link = nodes_[at];
        // The node may have changed since it was noted, by a later entry at its path, by becoming
        // a folder or by the pass above.
        if (link.kind != node_kind::hardlink)
            continue;
        const std::optional<std::size_t> target = find(link.link);
        const entry_node* data = target ? &nodes_[*target] : nullptr;
        if (data && data->kind == node_kind::file) {
            link.ordinal = data->ordinal;
            link.size = data->size;
            link.encrypted = data->encrypted;
        } else {
            link.ordinal = -1;
        }
    }
    hard_links_.clear();
}

std::optional<std::size_t> entry_tree::find(const std::string& path) const
{
    std::size_t at = root;
    for (const std::string& component : path_components(path)) {
        const std::optional<std::size_t> next = existing_child(at, component);
        if (!next)
            return std::nullopt;
        at = *next;
    }
    return at;
}

std::size_t entry_tree::child(std::size_t parent, const std::string& name)
{
    if (const std::optional<std::size_t> existing = existing_child(parent, name))
        return *existing;
    const std::size_t index = nodes_.size();
    index_.emplace(key_of(parent, name), index);
    nodes_.emplace_back();
    nodes_.back().name = name;
    // Taken after emplace_back, which may reallocate nodes_ and would leave an earlier reference
    // dangling.
    entry_node& above = nodes_[parent];
    // A file listed earlier under a path that is now a folder becomes that folder.
    if (above.kind != node_kind::folder) {
        above.kind = node_kind::folder;
        above.ordinal = -1;
        above.link.clear();
    }
    above.children.push_back(index);
    return index;
}

std::optional<std::size_t> entry_tree::existing_child(std::size_t parent,
                                                      const std::string& name) const
{
    const auto found = index_.find(key_of(parent, name));
    if (found == index_.end())
        return std::nullopt;
    return found->second;
}
