#include "entry_tree.h"

#include <algorithm>
#include <functional>

namespace {

// The file type bits of a mode (S_IFMT).
constexpr std::uint32_t file_type_mask = 0170000;

// The path's components: empty ones and "." are dropped ("a//b/./c" is a, b, c); ".." stays a
// component of its own, for the export to refuse. An absolute path keeps its "/" on its first
// component ("/etc/x" is /etc, x), so that the user sees it and the export, which writes it
// inside the chosen folder, can say so.
std::vector<std::string_view> path_components(std::string_view path)
{
    std::vector<std::string_view> components;
    std::size_t start = 0;
    if (const std::size_t first = path.find_first_not_of('/');
        first != 0 && first != std::string_view::npos) {
        const std::size_t end = std::min(path.find('/', first), path.size());
        components.push_back(path.substr(first - 1, end - first + 1));
        start = end + 1;
    }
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

// A time as the tree keeps it: seconds, and nanoseconds that are no_time for none. Out of range
// nanoseconds are kept out of range (the users of the time leave them out) but never taken for
// no time.
void store_time(const std::optional<timespec>& time, std::int64_t& seconds, std::int32_t& nanoseconds)
{
    seconds = time ? time->tv_sec : 0;
    nanoseconds = !time ? entry_node::no_time
        : time->tv_nsec >= 0 && time->tv_nsec < 1000000000 ? static_cast<std::int32_t>(time->tv_nsec)
                                                            : 1000000000;
}

std::optional<timespec> stored_time(std::int64_t seconds, std::int32_t nanoseconds)
{
    if (nanoseconds == entry_node::no_time)
        return std::nullopt;
    return timespec{static_cast<time_t>(seconds), nanoseconds};
}

} // namespace

std::optional<timespec> entry_node::modified() const
{
    return stored_time(seconds, nanoseconds);
}

void entry_node::set_modified(const std::optional<timespec>& time)
{
    store_time(time, seconds, nanoseconds);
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
    set_metadata(at, entry);
    if (folder)
        return true;
    entry_node& node = nodes_[at];
    node.kind = entry.kind;
    node.ordinal = entry.ordinal;
    node.size = entry.size;
    node.encrypted = entry.encrypted;
    if (entry.kind == node_kind::hardlink)
        hard_links_.push_back({at, std::move(entry.link), std::move(entry.path)});
    if (!entry.hard_link.empty())
        data_links_.emplace_back(at, std::move(entry.hard_link));
    return true;
}

void entry_tree::set_metadata(std::size_t at, const entry_fields& entry)
{
    entry_node& node = nodes_[at];
    node.set_modified(entry.times[static_cast<std::size_t>(entry_time::modified)]);
    node.has_mode = entry.mode.has_value();
    node.mode = entry.mode.value_or(0);
    node.has_owner = entry.owner.has_value();
    node.owner = entry.owner.value_or(entry_owner{});
    set_details(node, entry);
}

void entry_tree::set_details(entry_node& node, const entry_fields& entry)
{
    const bool symlink = entry.kind == node_kind::symlink;
    const bool other_time = std::any_of(entry.times.begin() + 1, entry.times.end(),
                                        [](const auto& time) { return time.has_value(); });
    if (!symlink && !other_time && !entry.identifier) {
        if (node.details != 0)
            details_[node.details - 1] = entry_details{};
        return;
    }
    if (node.details == 0) {
        details_.emplace_back();
        node.details = static_cast<std::uint32_t>(details_.size());
    }
    entry_details& details = details_[node.details - 1];
    for (std::size_t kind = 1; kind < entry_time_count; ++kind)
        store_time(entry.times[kind], details.seconds[kind - 1], details.nanoseconds[kind - 1]);
    details.has_identifier = entry.identifier.has_value();
    details.identifier = entry.identifier.value_or(0);
    details.link_at = 0;
    if (symlink) {
        details.link_at = names_.size();
        names_.append(entry.link).push_back('\0');
    }
}

std::optional<timespec> entry_tree::time(std::size_t index, entry_time kind) const
{
    const entry_node& node = nodes_[index];
    if (kind == entry_time::modified)
        return node.modified();
    if (node.details == 0)
        return std::nullopt;
    const entry_details& details = details_[node.details - 1];
    const auto at = static_cast<std::size_t>(kind) - 1;
    return stored_time(details.seconds[at], details.nanoseconds[at]);
}

std::optional<unsigned long long> entry_tree::identifier(std::size_t index) const
{
    const entry_node& node = nodes_[index];
    if (node.details == 0 || !details_[node.details - 1].has_identifier)
        return std::nullopt;
    return details_[node.details - 1].identifier;
}

const char* entry_tree::link_target(std::size_t index) const
{
    const entry_node& node = nodes_[index];
    if (node.kind != node_kind::symlink || node.details == 0)
        return nullptr;
    return names_.data() + details_[node.details - 1].link_at;
}

std::optional<std::size_t> entry_tree::sibling(std::size_t index, std::string_view name) const
{
    if (index == root)
        return std::nullopt;
    for (std::size_t at = nodes_[nodes_[index].parent].first_child; at != 0; at = nodes_[at].next_sibling) {
        if (this->name(at) == name)
            return at;
    }
    return std::nullopt;
}

std::vector<std::string> entry_tree::complete()
{
    lend_data_of_link_sets();
    std::vector<std::string> missing = resolve_hard_links();
    name_files_beside_folders();
    index_.clear();
    return missing;
}

void entry_tree::lend_data_of_link_sets()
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
}

// In archive order, so that a link to an earlier link finds that one resolved already.
std::vector<std::string> entry_tree::resolve_hard_links()
{
    std::vector<std::string> missing;
    for (const pending_link& pending : hard_links_) {
        entry_node& link = nodes_[pending.node];
        if (link.kind != node_kind::hardlink)
            continue;
        const std::optional<std::size_t> target = find(pending.target);
        const entry_node* data = target ? &nodes_[*target] : nullptr;
        if (data && data->ordinal >= 0 &&
            (data->kind == node_kind::file || data->kind == node_kind::hardlink)) {
            link.ordinal = data->ordinal;
            link.size = data->size;
            link.encrypted = data->encrypted;
            // tar keeps only the link's permission bits: its type is that of its target.
            if (link.has_mode && (link.mode & file_type_mask) == 0 && data->has_mode)
                link.mode |= data->mode & file_type_mask;
        } else {
            link.ordinal = -1;
            missing.push_back(pending.path + " (a hard link to " + pending.target + ")");
        }
    }
    hard_links_ = {};
    return missing;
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

// Hard links share their target's ordinal, so every node that reads it is marked.
void entry_tree::mark_damaged(long ordinal, const std::string& why)
{
    if (ordinal < 0)
        return;
    for (std::size_t at = 1; at < nodes_.size(); ++at) {
        // An encrypted entry that fails may have been read with a wrong password.
        if (nodes_[at].ordinal != ordinal || nodes_[at].encrypted)
            continue;
        for (std::size_t node = at; node != root; node = nodes_[node].parent)
            damage_.emplace(node, why);
    }
}

const char* entry_tree::damage(std::size_t index) const
{
    const auto found = damage_.find(index);
    return found == damage_.end() ? nullptr : found->second.c_str();
}
