#include "entry_tree.h"

namespace {

// A folder and a file may have the same name in one folder: each has a key of its own.
std::string key_of(std::size_t parent, const std::string& name, bool folder)
{
    std::string key(reinterpret_cast<const char*>(&parent), sizeof parent);
    return key + (folder ? 'd' : 'f') + name;
}

// name with a mark before its extension: "same (file)", "notes (file 2).txt".
std::string file_name_beside_folder(const std::string& name, int number)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t stem = dot == std::string::npos || dot == 0 ? name.size() : dot;
    const std::string mark = number == 1 ? " (file)" : " (file " + std::to_string(number) + ")";
    return name.substr(0, stem) + mark + name.substr(stem);
}

} // namespace

std::vector<std::string> path_components(const std::string& path)
{
    std::vector<std::string> components;
    std::size_t start = 0;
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
    const std::string name = std::move(components.back());
    components.pop_back();
    std::size_t parent = root;
    for (const std::string& component : components)
        parent = child(parent, component, true);
    const bool folder = entry.kind == node_kind::folder;
    const std::size_t at = child(parent, name, folder);
    entry_node& node = nodes_[at];
    if (folder) {
        node.modified = entry.modified;
        return;
    }
    node.kind = entry.kind;
    node.ordinal = entry.ordinal;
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

void entry_tree::name_files_beside_folders()
{
    for (std::size_t parent = 0; parent < nodes_.size(); ++parent) {
        std::vector<std::size_t> clashing;
        for (const std::size_t at : nodes_[parent].children) {
            if (nodes_[at].kind != node_kind::folder && existing_child(parent, nodes_[at].name, true))
                clashing.push_back(at);
        }
        for (const std::size_t at : clashing)
            nodes_[at].name = free_file_name(parent, nodes_[at].name);
    }
}

std::optional<std::size_t> entry_tree::find(const std::string& path) const
{
    std::vector<std::string> components = path_components(path);
    if (components.empty())
        return root;
    std::size_t at = root;
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        const std::optional<std::size_t> next = existing_child(at, components[i], true);
        if (!next)
            return std::nullopt;
        at = *next;
    }
    const std::optional<std::size_t> file = existing_child(at, components.back(), false);
    return file ? file : existing_child(at, components.back(), true);
}

std::size_t entry_tree::child(std::size_t parent, const std::string& name, bool folder)
{
    if (const std::optional<std::size_t> existing = existing_child(parent, name, folder))
        return *existing;
    const std::size_t index = nodes_.size();
    index_.emplace(key_of(parent, name, folder), index);
    nodes_.emplace_back();
    nodes_.back().name = name;
    nodes_.back().kind = folder ? node_kind::folder : node_kind::file;
    nodes_[parent].children.push_back(index);
    return index;
}

std::optional<std::size_t> entry_tree::existing_child(std::size_t parent, const std::string& name,
                                                      bool folder) const
{
    const auto found = index_.find(key_of(parent, name, folder));
    if (found == index_.end())
        return std::nullopt;
    return found->second;
}

// The first marked name that no entry of parent has, as a file or as a folder.
std::string entry_tree::free_file_name(std::size_t parent, const std::string& name) const
{
    for (int number = 1;; ++number) {
        const std::string marked = file_name_beside_folder(name, number);
        if (!existing_child(parent, marked, true) && !existing_child(parent, marked, false))
            return marked;
    }
}
