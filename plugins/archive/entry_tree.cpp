#include "entry_tree.h"

#include <functional>

namespace {

// The path's components: empty ones and "." are dropped ("a//b/./c" is a, b, c, and "/etc/x" is
// etc, x); ".." stays a component of its own, for the export to refuse.
std::vector<std::string_view> path_components(std::string_view path)
{
    std::vector<std::string_view> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view component = path.substr(start, end - start);
        if (!component.empty() && component != ".")
            components.push_back(component);
        start = end + 1;
    }
    return components;
}

// A folder and a file may have the same name in one folder: each has a key of its own.
std::uint32_t key_hash(std::size_t parent, std::string_view name, bool folder)
{
    std::uint64_t key = std::hash<std::string_view>{}(name);
    key ^= (static_cast<std::uint64_t>(parent) << 1 | (folder ? 1 : 0)) * 0x9E3779B97F4A7C15ull;
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    return static_cast<std::uint32_t>(key);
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

std::optional<timespec> entry_node::modified() const
{
    if (nanoseconds == no_time)
        return std::nullopt;
    return timespec{static_cast<time_t>(seconds), nanoseconds};
}

void entry_node::set_modified(const std::optional<timespec>& time)
{
    seconds = time ? time->tv_sec : 0;
    // Out of range nanoseconds are kept out of range (the time's text leaves them out) but never
    // taken for no time.
    nanoseconds = !time ? no_time
        : time->tv_nsec >= 0 && time->tv_nsec < 1000000000 ? static_cast<std::int32_t>(time->tv_nsec)
                                                            : 1000000000;
}

entry_tree::entry_tree() : nodes_(1), names_(1, '\0')
{
}

bool entry_tree::add(entry_fields entry)
{
    std::vector<std::string_view> components = path_components(entry.path);
    // "." or "/" is the archive's own top (iso9660 lists it): nothing to show. An entry whose
    // path is empty still shows, under an empty name.
    if (components.empty() && !entry.path.empty())
        return true;
    if (components.empty())
        components.emplace_back();
    if (nodes_.size() + components.size() > max_nodes)
        return false;
    const std::string_view name = components.back();
    components.pop_back();
    std::size_t parent = root;
    for (const std::string_view component : components)
        parent = child(parent, component, true);
    const bool folder = entry.kind == node_kind::folder;
    const std::size_t at = child(parent, name, folder);
    entry_node& node = nodes_[at];
    node.set_modified(entry.modified);
    if (folder)
        return true;
    node.kind = entry.kind;
    node.ordinal = entry.ordinal;
    node.size = entry.size;
    node.encrypted = entry.encrypted;
    if (entry.kind == node_kind::hardlink)
        hard_links_.emplace_back(at, std::move(entry.link));
    if (!entry.hard_link.empty())
        data_links_.emplace_back(at, std::move(entry.hard_link));
    return true;
}

void entry_tree::complete()
{
    resolve_hard_links();
    name_files_beside_folders();
    index_.clear();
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
    data_links_ = {};
    for (const auto& [at, path] : hard_links_) {
        entry_node& link = nodes_[at];
        if (link.kind != node_kind::hardlink)
            continue;
        const std::optional<std::size_t> target = find(path);
        const entry_node* data = target ? &nodes_[*target] : nullptr;
        if (data && data->kind == node_kind::file) {
            link.ordinal = data->ordinal;
            link.size = data->size;
            link.encrypted = data->encrypted;
        } else {
            link.ordinal = -1;
        }
    }
    hard_links_ = {};
}

// The new names are found first and given after: each is checked against the names that the
// archive itself holds.
void entry_tree::name_files_beside_folders()
{
    std::vector<std::pair<std::size_t, std::string>> marked;
    for (std::size_t parent = 0; parent < nodes_.size(); ++parent) {
        for (std::size_t at = nodes_[parent].first_child; at != 0; at = nodes_[at].next_sibling) {
            if (nodes_[at].kind != node_kind::folder && existing_child(parent, name(at), true))
                marked.emplace_back(at, free_file_name(parent, name(at)));
        }
    }
    for (const auto& [at, marked_name] : marked) {
        nodes_[at].name_at = names_.size();
        names_.append(marked_name).push_back('\0');
    }
}

std::optional<std::size_t> entry_tree::find(const std::string& path) const
{
    const std::vector<std::string_view> components = path_components(path);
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

std::size_t entry_tree::child(std::size_t parent, std::string_view name, bool folder)
{
    if (const std::optional<std::size_t> existing = existing_child(parent, name, folder))
        return *existing;
    const std::size_t index = nodes_.size();
    entry_node& node = nodes_.emplace_back();
    node.name_at = names_.size();
    names_.append(name).push_back('\0');
    node.kind = folder ? node_kind::folder : node_kind::file;
    append_child(parent, index);
    index_.insert(key_hash(parent, name, folder), static_cast<std::uint32_t>(index));
    return index;
}

std::optional<std::size_t> entry_tree::existing_child(std::size_t parent, std::string_view name,
                                                      bool folder) const
{
    const std::uint32_t found = index_.find(key_hash(parent, name, folder), [&](std::uint32_t at) {
        const entry_node& node = nodes_[at];
        return node.parent == parent && (node.kind == node_kind::folder) == folder &&
               this->name(at) == name;
    });
    if (found == child_index::none)
        return std::nullopt;
    return found;
}

void entry_tree::append_child(std::size_t parent, std::size_t child)
{
    nodes_[child].parent = static_cast<std::uint32_t>(parent);
    entry_node& folder = nodes_[parent];
    if (folder.last_child == 0)
        folder.first_child = static_cast<std::uint32_t>(child);
    else
        nodes_[folder.last_child].next_sibling = static_cast<std::uint32_t>(child);
    folder.last_child = static_cast<std::uint32_t>(child);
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
