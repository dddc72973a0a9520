/*
 * Answers for one node by looking it up in the session's tree at each call, so an item holds
 * little more than a node number and a share of the session. Children, entries found by name and
 * the data block are new objects made with that same session, so they do not depend on the item
 * they came from. Damage that a later read records in the tree therefore shows in items made
 * before it.
 */
#include "entry_item.h"

#include "entry_rwb.h"
#include "named_icon.h"
#include "path_pattern.h"
#include "rfc3339_utc.h"
#include "single_enum.h"

namespace {

class children_enum final : public qv::enumerator<qv::item> {
public:
    children_enum(std::shared_ptr<archive_session> session, std::size_t node)
        : session_(std::move(session)), next_(session_->tree().node(node).first_child)
    {
    }

    qv::item* next() override
    {
        // The root is node 0 and nobody's child, so 0 can mark the end; further calls keep
        // returning null.
        if (next_ == 0)
            return nullptr;
        const std::size_t child = next_;
        next_ = session_->tree().node(child).next_sibling;
        return new entry_item(session_, child);
    }

    void destroy() override { delete this; }

private:
    ~children_enum() = default;

    // Must stay declared before next_, whose initializer reads through session_ once the parameter
    // has been moved from.
    std::shared_ptr<archive_session> session_;
    std::size_t next_;  // 0 after the last child
};

} // namespace

entry_item::entry_item(std::shared_ptr<archive_session> session, std::size_t node)
    : session_(std::move(session)), node_(node)
{
}

qv::enumerator<qv::item>* entry_item::children_of(std::shared_ptr<archive_session> session,
                                                  std::size_t node)
{
    return new children_enum(std::move(session), node);
}

const char* entry_item::name()
{
    return session_->tree().name(node_);
}

qv::enumerator<qv::item>* entry_item::children()
{
    // An empty folder still gives an enumerator, one that ends at once; null means that the entry
    // is no folder.
    return is_folder() ? children_of(session_, node_) : nullptr;
}

qv::icon* entry_item::icon()
{
    const entry_node& entry = node();
    if (entry.kind == node_kind::folder)
        return new named_icon("folder.xpm");
    // Tested before the padlock, so an encrypted link keeps the link icon, while state() reports
    // both.
    if (entry.kind == node_kind::symlink)
        return new named_icon("file_link.xpm");
    // The padlock also tells the explorer that reading the entry needs the password.
    return new named_icon(entry.encrypted ? "file_encrypted.xpm" : "file.xpm");
}

qv::enumerator<qv::rwb>* entry_item::rwbs()
{
    if (!has_data())
        return nullptr;
    const entry_node& entry = node();
    return new single_enum<qv::rwb>(new entry_rwb(session_, entry.ordinal, entry.size, name()));
}

const char* entry_item::open_with()
{
    return nullptr;
}

bool entry_item::is_folder()
{
    return node().kind == node_kind::folder;
}

unsigned long long entry_item::size()
{
    // An empty file gives 0, which differs from the no_size of an entry without data.
    return has_data() ? node().size : qv::no_size;
}

const char* entry_item::modified()
{
    const std::optional<timespec> time = node().modified();
    if (!time)
        return nullptr;
    // The returned pointer holds only until the next modified() or path_pattern() on this item,
    // since both write text_.
    text_ = rfc3339_utc(*time);
    return text_.empty() ? nullptr : text_.c_str();
}

qv::extents* entry_item::extents()
{
    return nullptr;
}

qv::item_flags entry_item::flags()
{
    return (is_folder() || has_data() ? qv::flag_exportable : 0) | qv::flag_plain_name;
}

qv::item* entry_item::find(qv::find_key key)
{
    if (!key)
        return nullptr;
    const std::string_view name(key);
    // A key is one name and not a path: "disk.E02" is looked up, while "parts/disk.E02" and ".."
    // give null.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return nullptr;
    const std::optional<std::size_t> found = session_->tree().sibling(node_, name);
    return found ? new entry_item(session_, *found) : nullptr;
}

void entry_item::refresh()
{
}

const char* entry_item::path_pattern()
{
    // The leading :: picks the free function; without it the name would mean this method, which
    // takes no argument.
    text_ = ::path_pattern(name());
    return text_.c_str();
}

bool entry_item::time(qv::time_kind kind, qv::instant* at)
{
    // The cast below relies on both enums numbering the times alike; a kind past the tree's own
    // counts as not kept.
    if (kind >= entry_time_count)
        return false;
    const std::optional<timespec> time = session_->tree().time(node_, static_cast<entry_time>(kind));
    if (!time)
        return false;
    // A damaged header's nanoseconds out of range give the whole second, as modified() does.
    const bool in_range = time->tv_nsec >= 0 && time->tv_nsec < 1000000000;
    *at = qv::instant{time->tv_sec, in_range ? static_cast<unsigned int>(time->tv_nsec) : 0u};
    return true;
}

bool entry_item::mode(unsigned int* mode)
{
    // A separate flag tells a kept mode of 0 from none at all; on false the caller's variable is
    // left as it was.
    if (!node().has_mode)
        return false;
    *mode = node().mode;
    return true;
}

bool entry_item::owner(unsigned long long* user, unsigned long long* group)
{
    if (!node().has_owner)
        return false;
    *user = node().owner.user;
    *group = node().owner.group;
    return true;
}

bool entry_item::identifier(unsigned long long* number, unsigned int* sequence)
{
    const std::optional<unsigned long long> inode = session_->tree().identifier(node_);
    if (!inode)
        return false;
    *number = *inode;
    *sequence = 0;
    return true;
}

const char* entry_item::link_target()
{
    return session_->tree().link_target(node_);
}

qv::item_state entry_item::state()
{
    const entry_node& entry = node();
    // The bits combine, and the damaged one is set exactly when damage() has a text to return.
    return (entry.kind == node_kind::symlink ? qv::state_link : 0) |
           (entry.encrypted ? qv::state_encrypted : 0) |
           (session_->tree().damage(node_) ? qv::state_damaged : 0);
}

const char* entry_item::damage()
{
    return session_->tree().damage(node_);
}

void entry_item::destroy()
{
    delete this;
}

// Links and special files carry no data of their own: an export writes nothing for them rather
// than a file whose contents would be the link's text.
bool entry_item::has_data() const
{
    // Ordinals count from 0, so a negative one names no place in the archive to read from.
    const entry_node& entry = node();
    return (entry.kind == node_kind::file || entry.kind == node_kind::hardlink) && entry.ordinal >= 0;
}
