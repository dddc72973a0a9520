// The walk of an export down the items' tree: each item written into the folder it belongs in,
// files from their readable blocks, symbolic links as links, and folders with their contents,
// everything relative to the handles of the folders the export holds (target_folder.h), into
// save files that take their names once their data is on the disk (landing_queue.h).
#include "qv/widget/export/export_walk.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "diagnostics/trace_capture.h"
#include "platform/win32_types.h"
#include "qv/widget/dialogs/plugin_reports.h"
#include "qv/widget/export/entry_meta.h"
#include "qv/widget/dialogs/plugin_texts.h"
#include "qv/widget/export/export_failure.h"
#include "qv/widget/export/local_file_writer.h"
#include "qv/widget/export/manifest_entry.h"
#include "qv/widget/export/partial_file.h"

#include <qv/name_escape.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

QString translate(const char* text)
{
    return QCoreApplication::translate("widget_impl", text);
}

// A name from a plug-in as the bytes of one entry inside the folder it is written to, a leading
// "/" taken off as the archivers do (and named). Refused, and named: the names that would lead
// out of that folder ("..", a separator of either platform) and those that would write onto
// the folder itself ("", ".").
std::optional<QByteArray> entry_name(const char* text, const target_folder& folder,
                                     export_run& run)
{
    QByteArray name = QByteArray::fromStdString(qv::raw_name(text ? text : ""));
    const bool absolute = name.startsWith('/');
    while (name.startsWith('/'))
        name.remove(0, 1);
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/')
        || name.contains('\\')) {
        run.record.refused(folder.path() + QLatin1Char('/') + QString::fromUtf8(text));
        run.note_left_out(folder.below_chosen_of(name),
                          translate("its name would lead out of its folder"));
        trace(("export: left out the item name \"" + std::string(text ? text : "") + "\" in "
               + folder.path().toStdString() + "\n")
                  .c_str());
        return std::nullopt;
    }
    if (absolute)
        run.record.stripped(folder.path_of(name));
    return name;
}

void check_name_length(const target_folder& folder, const QByteArray& name)
{
    if (std::size_t(name.size()) > folder.longest_name())
        throw error_win32(ERROR_FILENAME_EXCED_RANGE, folder.path_of(name));
}

QDateTime date_time_of(const std::optional<qv::instant>& at)
{
    return at ? QDateTime::fromMSecsSinceEpoch(at->seconds * 1000 + at->nanoseconds / 1000000,
                                               Qt::UTC)
              : QDateTime();
}

// Whether the entry at name may be replaced, asked where it must be: false when it stays (the
// user kept it, or it is the source itself). A link is not followed (it could lead out of the
// folder), a folder or a read-only file there is refused.
std::optional<bool> replaces(const target_folder& folder, const QByteArray& name,
                             const conflict& question, const local_source& source,
                             export_run& run)
{
    const entry_there there = look_at(folder, name);
    if (!there.exists || run.queue.waiting_for(folder, name))
        return false;
    if (source && identity_of(*source) == there.identity) {
        run.left_out(question.path, folder.below_chosen_of(name),
                     translate("is the source itself, left as it was"));
        return std::nullopt;
    }
    if (there.is_link)
        throw error_win32(ERROR_CANT_RESOLVE_FILENAME, question.path);
    if (there.is_folder || !there.writable)
        throw error_win32(ERROR_ACCESS_DENIED, question.path);
    // A file of this export lands beside it, never over it.
    if (run.queue.landed(there.identity))
        return false;
    if (!run.conflicts(question)) {
        run.record.kept(question.path);
        run.note_left_out(folder.below_chosen_of(name),
                          translate("a file of that name was there and was kept"));
        run.progress.file_skipped();
        return std::nullopt;
    }
    return true;
}

// One block into folder/name, with meta's permissions and times; described is the manifest's
// row for it, when one is written.
void export_block(qv::rwb& block, const folder_ptr& folder, const QByteArray& name,
                  const entry_meta& meta, const local_source& source, manifest_entry described,
                  export_run& run)
{
    run.target = folder->path_of(name);
    check_name_length(*folder, name);
    const std::optional<bool> replace =
        replaces(*folder, name, conflict{run.target, block.size(), date_time_of(meta.modified)},
                 source, run);
    if (!replace)
        return;
    sweep_once(*folder, run);
    const trace_capture reports;
    try {
        file_hasher* hasher = run.manifest ? &run.manifest->hasher() : nullptr;
        std::unique_ptr<save_file> file = write_save_file(
            folder, block, meta, *replace,
            [&run](std::uint64_t done, std::uint64_t size) { run.progress.written(done, size); },
            &run.cancel, hasher);
        run.progress.file_done(block.size());
        if (hasher) {
            described.size = block.size();
            described.source = run.source_path;
            described.type = manifest_entry::file;
            run.manifest->add_waiting(std::move(described), hasher->finish());
        }
        run.queue.add(std::move(file), name, *replace, block.size());
    } catch (...) {
        run.reports = reports.text();
        throw;
    }
}

// Each block becomes folder/<block name>. Only the block named after the item is the item's
// own file, with its times and permissions, and the local source's copy.
void export_blocks(qv::item& item, std::optional<unsigned int> mode, const QByteArray& name,
                   qv::enumerator<qv::rwb>& blocks, const folder_ptr& folder,
                   const local_source& source, export_run& run)
{
    const entry_meta meta = meta_of(item, mode);
    const manifest_entry described =
        run.manifest ? describe_entry(item, mode, meta) : manifest_entry{};
    while (qv::rwb* next = blocks.next()) {
        const owned<qv::rwb> block(next);
        const std::optional<QByteArray> block_name = entry_name(block->name(), *folder, run);
        if (!block_name)
            continue;
        const bool own = *block_name == name;
        export_block(*block, folder, *block_name, own ? meta : entry_meta{},
                     own ? source : local_source(), own ? described : manifest_entry{}, run);
    }
}

// A symbolic link as a link with its target's text, never followed.
void export_link(qv::item& item, std::optional<unsigned int> mode, const char* target,
                 const folder_ptr& folder, const QByteArray& name, export_run& run)
{
    run.target = folder->path_of(name);
    check_name_length(*folder, name);
    const QByteArray bytes = QByteArray::fromStdString(qv::raw_name(target));
    const entry_meta meta = meta_of(item, mode);
    const std::optional<bool> replace =
        replaces(*folder, name, conflict{run.target, std::uint64_t(bytes.size()),
                                         date_time_of(meta.modified)},
                 std::nullopt, run);
    if (!replace)
        return;
    if (!write_link(*folder, name, bytes, meta, *replace))
        throw error_win32(ERROR_FILE_EXISTS, run.target);
    run.queue.changed(folder);
    run.record.file_landed(0);
    if (run.manifest) {
        manifest_entry entry = describe_entry(item, mode, meta);
        entry.size = bytes.size();
        entry.link_target = bytes;
        run.note(std::move(entry), manifest_entry::link, folder->below_chosen_of(name));
    }
}

// The folder's entries and the first of them. A listing that gives nothing and in which the
// plug-in said why (a folder that cannot be read, a link back to an ancestor) is noted, so that
// the user learns that the empty folder written for it is not the item's content.
owned<qv::item> first_child(qv::enumerator<qv::item>& children, const QString& folder,
                            const trace_capture& reports, export_run& run)
{
    owned<qv::item> first(children.next());
    if (!first && !reports.text().empty())
        run.record.unread(folder);
    return first;
}

local_source child_local_source(const local_source& folder, qv::item& child)
{
    if (!folder)
        return std::nullopt;
    return *folder + '/' + QByteArray::fromStdString(qv::raw_name(child.name()));
}

// The folder's own times and permissions are set after its contents have landed.
void export_folder(qv::item& item, std::optional<unsigned int> mode, const folder_ptr& parent,
                   const QByteArray& name, const local_source& source, export_run& run)
{
    run.target = parent->path_of(name);
    if (const auto id = source ? identity_of(*source) : std::nullopt; id && run.is_guarded(*id)) {
        run.left_out(run.target, parent->below_chosen_of(name),
                     translate("not followed, because it is the destination folder, one that "
                               "holds it, or a folder this export wrote"));
        return;
    }
    const entry_meta meta = meta_of(item, mode);
    owned<qv::enumerator<qv::item>> children;
    owned<qv::item> child;
    {
        const trace_capture reports;
        children.reset(item.children());
        if (!children)
            throw qv::destroyable_ptr_null();
        child = first_child(*children, run.target, reports, run);
    }
    bool made = false;
    const folder_ptr folder = parent->subfolder(name, &made);
    if (made)
        run.queue.changed(parent);
    run.guard(folder->identity());
    // A folder that this export made holds no leftovers to look for.
    if (made)
        run.swept.insert({folder->identity().device, folder->identity().inode});
    else
        sweep_once(*folder, run);
    run.progress.folder_done();
    run.record.folder_written();
    if (run.manifest)
        run.note(describe_entry(item, mode, meta), manifest_entry::folder,
                 parent->below_chosen_of(name));
    const QString path = run.source_path;
    for (; child; child.reset(children->next()))
        export_item(*child, folder, child_local_source(source, *child),
                    child_source_path(path, *child), run);
    run.source_path = path;
    run.queue.add_folder(folder, meta, made);
}

bool is_special_file(unsigned int type)
{
    return type == qv::mode_char_device || type == qv::mode_block_device
        || type == qv::mode_fifo || type == qv::mode_socket;
}

// The item's mode is asked once, for what it is and for the permissions it is written with.
void export_entry(qv::item& item, const folder_ptr& folder, const QByteArray& name,
                  const local_source& source, export_run& run)
{
    const std::optional<unsigned int> mode = mode_of(item);
    if (item.state() & qv::state_link) {
        if (const char* target = item.link_target()) {
            export_link(item, mode, target, folder, name, run);
            return;
        }
    }
    if (is_special_file(file_type(mode))) {
        run.left_out(folder->path_of(name), folder->below_chosen_of(name),
                     translate("a device, FIFO or socket, which has no data to export"));
        return;
    }
    if (const owned<qv::enumerator<qv::rwb>> blocks(item.rwbs()); blocks) {
        export_blocks(item, mode, name, *blocks, folder, source, run);
        return;
    }
    if (item.is_folder()) {
        export_folder(item, mode, folder, name, source, run);
        return;
    }
    run.left_out(folder->path_of(name), folder->below_chosen_of(name),
                 translate("it has no data that could be exported"));
}

} // namespace

void export_run::failed(const QString& path, const std::exception& why)
{
    const QString text = export_failure_text(record.shown(path), why);
    record.failed(text);
    if (manifest)
        manifest->not_landed(text);
}

void export_run::left_out(const QString& path, const QByteArray& below_chosen, const QString& why)
{
    record.left_out(path, why);
    note_left_out(below_chosen, why);
}

void export_run::note_left_out(const QByteArray& below_chosen, const QString& why)
{
    if (!manifest)
        return;
    manifest_entry entry;
    entry.left_out = why;
    note(std::move(entry), manifest_entry::other, below_chosen);
}

void export_run::note(manifest_entry entry, manifest_entry::kind type,
                      const QByteArray& below_chosen)
{
    entry.type = type;
    entry.exported = below_chosen;
    entry.source = source_path;
    manifest->add(std::move(entry));
}

// Before anything goes into a folder, the partial files that an interrupted export left there
// are removed.
void sweep_once(const target_folder& folder, export_run& run)
{
    const file_identity id = folder.identity();
    if (run.swept.insert({id.device, id.inode}).second)
        run.record.leftovers(remove_leftover_partial_files(folder));
}

namespace {

// What the plug-in found out, at the failed read, about a file's damage says why better than
// the failure. A folder fails for reasons of its own: its files are exported one by one.
QString failure_text(qv::item& item, const QString& target, const std::exception& failure)
{
    const char* damage = item.is_folder() ? nullptr : item.damage();
    if (!damage)
        return export_failure_text(target, failure);
    return target + QLatin1String(": ") + shown_damage_text(QString::fromUtf8(damage)) +
           QLatin1Char('.');
}

} // namespace

// A file or folder that fails is named and, at the user's answer, skipped: the export goes on
// with the rest. Cancel takes effect at the start of each item and between the pieces of a file.
void export_item(qv::item& item, const folder_ptr& folder, const local_source& source,
                 const QString& path, export_run& run)
{
    if (run.cancel.is_cancelled())
        throw cancelled();
    run.source_path = path;
    const std::optional<QByteArray> name = entry_name(item.name(), *folder, run);
    if (!name)
        return;
    run.progress.item(QString::fromUtf8(item.name()));
    run.target.clear();
    run.reports.clear();
    try {
        export_entry(item, folder, *name, source, run);
    } catch (const std::exception& e) {
        // A read that fails because the user cancelled a plug-in's question (a password) is
        // the cancel, not a failure.
        if (run.cancel.is_cancelled())
            throw cancelled();
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        const QString target = run.target.isEmpty() ? folder->path_of(*name) : run.target;
        const QString told = failure_text(item, target, e);
        trace((told + QLatin1Char('\n')).toUtf8().constData());
        run.failures.skip_or_cancel(with_plugin_reports(told, run.reports));
        const QString failure = failure_text(item, run.record.shown(target), e);
        run.record.failed(failure, run.reports);
        run.note_left_out(folder->below_chosen_of(*name), failure);
    }
}

// The destination and every folder above it, which no source folder may lead back into.
void guard_destination(const QString& destination, export_run& run)
{
    for (QString path = QFileInfo(destination).canonicalFilePath(); !path.isEmpty();
         path = QFileInfo(path).path()) {
        if (const auto id = identity_of(QFile::encodeName(path)))
            run.guard(*id);
        if (path == QLatin1String("/"))
            break;
    }
}
