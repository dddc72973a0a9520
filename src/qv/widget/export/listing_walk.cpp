/*
 * Builds manifest rows by recursion: list_item guards one entry, list_entry decides what kind it
 * is, and list_contents calls list_item again for each child of a folder. Rows are appended parent
 * first to the shared walk, which also carries the cancel token and the progress callback.
 * Cancellation leaves the whole recursion as `cancelled`, while other errors stop at the nearest
 * list_item and become text in a row.
 */
#include "qv/widget/export/listing_walk.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "qv/widget/export/entry_meta.h"

#include <qv/name_escape.h>

#include <memory>

namespace {

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

QByteArray below(const QByteArray& parent, const char* name)
{
    const QByteArray own = QByteArray::fromStdString(qv::raw_name(name ? name : ""));
    return parent.isEmpty() ? own : parent + '/' + own;
}

void add_row(manifest_entry entry, manifest_entry::kind type, const QByteArray& exported,
             const QString& path, listing_walk& walk)
{
    entry.type = type;
    entry.exported = exported;
    entry.source = path;
    walk.rows.push_back(std::move(entry));
    // The count includes the row just added; a false answer from the callback ends the walk.
    if (!walk.step(walk.rows.size(), 0))
        throw cancelled();
}

// Each block is a file of the item's folder; only the block named after the item is the item's
// own, with what the item says of itself, as the export writes them.
void list_blocks(const manifest_entry& described, const QByteArray& parent,
                 const QByteArray& name, qv::enumerator<qv::rwb>& blocks, const QString& path,
                 listing_walk& walk)
{
    while (qv::rwb* next = blocks.next()) {
        const owned<qv::rwb> block(next);
        const QByteArray block_path = below(parent, block->name());
        manifest_entry entry = block_path == name ? described : manifest_entry{};
        if (const unsigned long long size = block->size(); size != qv::no_size)
            entry.size = size;
        if (walk.digests) {
            entry.digests = block_digests(*block, walk.step);
            // No digests without an exception is taken as a stop asked for through walk.step, not
            // as a failed read.
            if (!entry.digests)
                throw cancelled();
        }
        add_row(std::move(entry), manifest_entry::file, block_path, path, walk);
    }
}

void list_entry(qv::item& item, const QByteArray& parent, const QByteArray& name,
                const QString& path, listing_walk& walk)
{
    const std::optional<unsigned int> mode = mode_of(item);
    manifest_entry described = describe_entry(item, mode, meta_of(item, mode));
    // A link that gives no target falls through and is listed by its blocks or as a folder or
    // other entry.
    if (item.state() & qv::state_link) {
        if (const char* target = item.link_target()) {
            described.link_target = QByteArray::fromStdString(qv::raw_name(target));
            // A link's size is the byte length of its target: 6 for "../lib".
            described.size = described.link_target.size();
            add_row(std::move(described), manifest_entry::link, name, path, walk);
            return;
        }
    }
    // Asked before is_folder, so an item that offers blocks is listed as files and its children
    // are not walked.
    if (const owned<qv::enumerator<qv::rwb>> blocks(item.rwbs()); blocks) {
        list_blocks(described, parent, name, *blocks, path, walk);
        return;
    }
    if (!item.is_folder()) {
        add_row(std::move(described), manifest_entry::other, name, path, walk);
        return;
    }
    // The folder's row must precede its contents, because list_item finds it again by its index
    // when reading the children fails.
    add_row(std::move(described), manifest_entry::folder, name, path, walk);
    list_contents(item, name, path, walk);
}

} // namespace

void list_contents(qv::item& folder, const QByteArray& name, const QString& path,
                   listing_walk& walk)
{
    const owned<qv::enumerator<qv::item>> children(folder.children());
    if (!children)
        return;
    // An error from the enumerator is not caught here: within a walk it ends up on the folder's
    // row, while a direct caller of list_contents receives it.
    while (qv::item* next = children->next()) {
        const owned<qv::item> child(next);
        list_item(*child, name, child_source_path(path, *child), walk);
    }
}

void list_item(qv::item& item, const QByteArray& parent, const QString& path, listing_walk& walk)
{
    if (walk.cancel.is_cancelled())
        throw cancelled();
    const QByteArray name = below(parent, item.name());
    // The index of the first row this entry will add. If 5 rows exist and a folder breaks off
    // after three children, its reason goes to rows[5]; if the count is still 5, a new row is made
    // for it.
    const std::size_t rows = walk.rows.size();
    try {
        list_entry(item, parent, name, path, walk);
    } catch (const cancelled&) {
        throw;
    } catch (const std::exception& e) {
        // An error that arrives once cancelling was asked for counts as the cancellation, so it
        // leaves no row.
        if (walk.cancel.is_cancelled())
            throw cancelled();
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        // The rows of a folder read so far stay; the entry itself says why it ends there.
        if (walk.rows.size() == rows) {
            manifest_entry failed;
            failed.left_out = QString::fromUtf8(e.what());
            add_row(std::move(failed), manifest_entry::other, name, path, walk);
        } else {
            walk.rows[rows].left_out = QString::fromUtf8(e.what());
        }
    }
}
