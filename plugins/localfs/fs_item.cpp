/*
 * Presents a local entry as an item, looking up what it needs on demand. Two caches serve it:
 * info_ describes what a link leads to and drives kind, size, icon and children, while status_
 * describes the entry itself and drives the exact-copy attributes. Children and siblings are made
 * from a shared chain of parent folders, which supplies paths, traces and loop detection.
 */
#include "fs_item.h"

#include "entry_icon.h"
#include "file_rwb.h"
#include "folder_enum.h"
#include "link_target.h"
#include "named_icon.h"
#include "path_pattern.h"
#include "rfc3339_utc.h"
#include "single_enum.h"

#include <qv/name_escape.h>

#include <sys/stat.h>

using kind_t = entry_info::kind_t;

fs_item* fs_item::make_root(qv::callbacks* cb)
{
    // The empty path marks the place above the root: child_path then gives "/" unchanged,
    // on_the_way skips this folder, and find and path_pattern recognise the root by it.
    auto above_root = std::make_shared<const parent_folder>(parent_folder{std::string(), cb});
    return new fs_item(std::move(above_root), "/", std::nullopt);
}

fs_item::fs_item(std::shared_ptr<const parent_folder> folder, std::string name,
                 std::optional<entry_info> info)
    : folder_(std::move(folder)), name_(std::move(name)), info_(info)
{
}

const char* fs_item::name()
{
    if (qv::is_plain_name(name_))
        return name_.c_str();
    // text_ is shared by several getters, so a pointer into it lasts only until the next one that
    // writes it.
    text_ = qv::escaped_name(name_);
    return text_.c_str();
}

// A folder met again on the way down from the root (a link to one of its own ancestors, or a
// bind mount of one) is not listed again: it would list the same entries for ever, and an
// export of it would never end.
qv::enumerator<qv::item>* fs_item::children()
{
    if (info().kind != kind_t::folder)
        return nullptr;
    auto self = std::make_shared<parent_folder>(parent_folder{path(), folder_->cb, folder_});
    struct stat st;
    // stat follows links, so the identity compared is that of the directory reached. If it fails,
    // the listing goes ahead and reports the failure when it is read.
    if (stat(self->path.c_str(), &st) == 0) {
        // The search starts at the containing folder, before this one has an identity, so a folder
        // cannot match itself. If /a/b/up links to /a, the chain /a/b, /a matches at /a and the
        // listing is refused.
        if (const parent_folder* again = folder_->on_the_way(st.st_dev, st.st_ino))
            return folder_enum::refused(std::move(self), "it leads back to " + again->path);
        self->device = st.st_dev;
        self->inode = st.st_ino;
    }
    return folder_enum::list(std::move(self));
}

qv::icon* fs_item::icon()
{
    return new named_icon(entry_icon(info()));
}

qv::enumerator<qv::rwb>* fs_item::rwbs()
{
    if (info().kind != kind_t::file)
        return nullptr;
    // The block takes its own share of the folder and a copy of the name, so it can outlive this
    // item.
    return new single_enum<qv::rwb>(new file_rwb(folder_, name_));
}

const char* fs_item::open_with()
{
    return nullptr;
}

bool fs_item::is_folder()
{
    return info().kind == kind_t::folder;
}

unsigned long long fs_item::size()
{
    return info().kind == kind_t::file ? info().size : qv::no_size;
}

const char* fs_item::modified()
{
    if (info().kind == kind_t::unresolved)
        return nullptr;
    text_ = rfc3339_utc(info().modified);
    return text_.empty() ? nullptr : text_.c_str();
}

qv::extents* fs_item::extents()
{
    // FIEMAP would need an open file for every listed row: the explorer asks each child row
    // for its extents, and a large folder must open without touching its files.
    return nullptr;
}

qv::item_flags fs_item::flags()
{
    const kind_t kind = info().kind;
    const bool exportable = kind == kind_t::folder || kind == kind_t::file;
    return (exportable ? qv::flag_exportable : 0) | qv::flag_plain_name;
}

qv::item* fs_item::find(qv::find_key key)
{
    if (!key || folder_->path.empty())
        return nullptr;
    const std::string sibling = qv::raw_name(key);
    // Any of these would lead out of the folder or back to it, rather than to an entry beside this
    // one.
    if (sibling.empty() || sibling == "." || sibling == ".." ||
        sibling.find('/') != std::string::npos)
        return nullptr;
    std::optional<entry_info> found = entry_info::look_up(folder_->child_path(sibling), *folder_);
    if (!found)
        return nullptr;
    return new fs_item(folder_, sibling, found);
}

void fs_item::refresh()
{
    // Both caches go together, so that kind and size are not newer than the times and mode.
    info_.reset();
    status_.reset();
}

const char* fs_item::path_pattern()
{
    if (folder_->path.empty())
        return nullptr;
    // The leading :: is needed because the member of the same name hides the free function.
    text_ = ::path_pattern(qv::escaped_name(name_));
    return text_.c_str();
}

bool fs_item::time(qv::time_kind kind, qv::instant* at)
{
    // The first call fills the cache that the second one uses; the null check covers an entry that
    // cannot be looked up.
    return status() && status()->time(kind, at);
}

bool fs_item::mode(unsigned int* mode)
{
    return status() && status()->mode(mode);
}

bool fs_item::owner(unsigned long long* user, unsigned long long* group)
{
    return status() && status()->owner(user, group);
}

bool fs_item::identifier(unsigned long long* number, unsigned int* sequence)
{
    return status() && status()->identifier(number, sequence);
}

const char* fs_item::link_target()
{
    if (!info().link)
        return nullptr;
    const std::optional<std::string> target = read_link_target(path());
    if (!target)
        return nullptr;
    text_ = qv::escaped_name(*target);
    return text_.c_str();
}

qv::item_state fs_item::state()
{
    return info().link ? qv::state_link : 0;
}

void fs_item::destroy()
{
    delete this;
}

const entry_info& fs_item::info()
{
    // A failed look-up is kept too, as a default entry_info of kind unresolved, and is not tried
    // again before refresh.
    if (!info_)
        info_ = entry_info::look_up(path(), *folder_).value_or(entry_info{});
    return *info_;
}

const entry_status* fs_item::status()
{
    if (!status_)
        status_ = entry_status::look_up(path());
    return status_.get();
}

std::string fs_item::path() const
{
    return folder_->child_path(name_);
}
