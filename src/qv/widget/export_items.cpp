// The export: the selected rows' items written into a local folder, files from their readable
// blocks and folders with their contents.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "diagnostics/trace_capture.h"
#include "qv/widget/export_failure.h"
#include "qv/widget/export_progress.h"
#include "qv/widget/local_file_writer.h"
#include "qv/widget/lvi.h"
#include "qv/widget/overwrite_prompt.h"
#include "qv/widget/partial_file.h"
#include "qv/widget/source_folder.h"
#include "threading/ui_call.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

// What one export carries down the tree.
struct export_run {
    const conflict_handler& handler;
    cancel_token& cancel;
    export_progress& progress;
    const QString chosen; // the folder the user chose
    // The file or folder being written, for the message when it fails.
    QString target = {};
    // The folders written empty because their listing gave nothing and said why.
    QStringList unread = {};
    // The items left out for their names, as paths below the chosen folder.
    QStringList refused = {};
    // The folders whose leftover partial files were looked for, and those that could not go.
    QSet<QString> swept = {};
    QStringList leftovers = {};
};

// A name from a plug-in, as one path component inside the folder it is written to, a leading
// "/" taken off as the archivers do. Refused, and noted with its place: the names that would lead
// out of that folder ("..", a separator of either platform) and those that would write onto the
// folder itself ("", "."). The names of the writer's partial files are passed over: in a local
// folder exported onto itself, they are this export's own.
std::optional<QString> component(const char* utf8, const QString& destination, export_run& run)
{
    QString name = QString::fromUtf8(utf8);
    const QString as_given = name;
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        const QString below = destination.mid(run.chosen.size() + 1);
        run.refused << (below.isEmpty() ? as_given : below + QLatin1Char('/') + as_given);
        trace(("export: left out the item name \"" + as_given.toStdString() + "\" in "
               + destination.toStdString() + "\n").c_str());
        return std::nullopt;
    }
    if (is_partial_file_name(name))
        return std::nullopt;
    return name;
}

// Before the first file goes into a folder, the partial files that a killed export left there
// are removed.
void sweep_once(const QString& folder, export_run& run)
{
    if (run.swept.contains(folder))
        return;
    run.swept.insert(folder);
    run.leftovers << remove_leftover_partial_files(folder);
}

// An existing folder is used as it is; anything else in its place is a failure, a link to a
// folder too (it could lead out of the chosen folder).
void make_folder(const QString& path)
{
    if (QDir().mkdir(path))
        return;
    const QFileInfo existing(path);
    if (existing.isSymLink() || !existing.isDir())
        throw std::runtime_error("export: cannot create the folder " + path.toStdString());
}

void export_item(qv::item& item, QString destination, export_run& run);

// Each block becomes destination/<block name>. Only a file named after the item that this export
// writes gets the item's time: not one the user kept, nor one that was there before.
void export_blocks(qv::item& item, const QString& name, qv::enumerator<qv::rwb>& blocks,
                   const QString& destination, export_run& run)
{
    while (qv::rwb* next = blocks.next()) {
        const owned<qv::rwb> block(next);
        const std::optional<QString> block_name = component(block->name(), destination, run);
        if (!block_name)
            continue;
        const QString path = destination + QLatin1Char('/') + *block_name;
        if (QFile::exists(path) && !run.handler(path))
            continue;
        sweep_once(destination, run);
        run.target = path;
        export_file_win32(
            block.get(), path,
            [&run](std::uint64_t done, std::uint64_t size) { run.progress.written(done, size); },
            *block_name == name ? &item : nullptr, &run.cancel);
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
        run.unread << folder;
    return first;
}

// The folder's time is set after its contents, whose writing changes it.
void export_folder(qv::item& item, const QString& folder, export_run& run)
{
    run.target = folder;
    owned<qv::enumerator<qv::item>> children;
    owned<qv::item> child;
    {
        const trace_capture reports;
        children.reset(item.children());
        if (!children)
            throw qv::destroyable_ptr_null();
        child = first_child(*children, folder, reports, run);
    }
    make_folder(folder);
    for (; child; child.reset(children->next()))
        export_item(*child, folder, run);
    set_modified_time(folder, item);
}

// Cancel takes effect at the start of each item and between the pieces of a file.
void export_item(qv::item& item, QString destination, export_run& run)
{
    if (run.cancel.is_cancelled())
        throw cancelled();
    const std::optional<QString> name = component(item.name(), destination, run);
    if (!name)
        return;
    run.progress.item(*name);
    if (const owned<qv::enumerator<qv::rwb>> blocks(item.rwbs()); blocks) {
        export_blocks(item, *name, *blocks, destination, run);
        return;
    }
    if (item.is_folder()) {
        destination += QLatin1Char('/') + *name;
        export_folder(item, destination, run);
    }
}

// At most this many names in one message; the log has every one.
constexpr int named_at_most = 20;

QString listed(const QStringList& names)
{
    QStringList shown = names.mid(0, named_at_most);
    if (names.size() > named_at_most)
        shown << QCoreApplication::translate("widget_impl", "and %1 more")
                     .arg(names.size() - named_at_most);
    return shown.join(QLatin1String(", "));
}

} // namespace

QString widget_impl::unread_folders_text(const QStringList& folders)
{
    if (folders.size() == 1)
        return tr("The folder %1 could not be read and was written empty. The log says why.")
            .arg(folders.first());
    return tr("%1 folders could not be read and were written empty, %2 among them. The log says "
              "why.")
        .arg(folders.size())
        .arg(folders.first());
}

QString widget_impl::left_out_text(const QStringList& refused, const QStringList& leftovers)
{
    QStringList texts;
    if (!refused.isEmpty())
        texts << tr("Left out, because their names would lead outside the folder they belong in: "
                    "%1")
                     .arg(listed(refused));
    if (!leftovers.isEmpty())
        texts << tr("These files were left by an export that did not end and could not be "
                    "removed: %1")
                     .arg(listed(leftovers));
    return texts.join(QLatin1String("\n\n"));
}

QString widget_impl::exported_into_itself(const QList<lvi*>& rows, const QString& destination)
{
    const QStringList folders = ui_call_for<QStringList>(view_, [this, rows] {
        QStringList found;
        for (const lvi* row : rows)
            found << local_folder_of(*row, root_view_);
        return found;
    });
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && is_within_folder(destination, folder))
            return tr("The folder %1 cannot be exported into %2: that is the folder itself or "
                      "one of its own subfolders, so the export would never end. Nothing was "
                      "written.")
                .arg(folder, destination);
    }
    return QString();
}

void widget_impl::export_items(const QList<lvi*>& rows, const QString& destination,
                               cancel_token& cancel)
{
    post_caption(tr("Exporting..."));
    if (const QString refusal = exported_into_itself(rows, destination); !refusal.isEmpty()) {
        post_warning(refusal);
        return;
    }
    overwrite prompt(view_);
    const conflict_handler handler = prompt.handler();
    export_progress progress(progress_);
    export_run run{handler, cancel, progress, destination};
    try {
        for (lvi* row : rows)
            export_item(row->item(), destination, run);
        QStringList texts;
        if (!run.unread.isEmpty())
            texts << unread_folders_text(run.unread);
        if (const QString left_out = left_out_text(run.refused, run.leftovers); !left_out.isEmpty())
            texts << left_out;
        if (!texts.isEmpty())
            post_warning(texts.join(QLatin1String("\n\n")));
    } catch (const cancelled&) {
        // What was written so far stays; the user asked for the stop.
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        // A read that fails because the user cancelled a plug-in's question (a password) is the
        // cancel, not a failure.
        if (!cancel.is_cancelled())
            post_warning(tr("Export operation failed.") + QLatin1String("\n\n")
                         + export_failure_text(run.target, e));
    }
}
