// The export: the selected rows' items written into a local folder, files from their readable
// blocks and folders with their contents.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "diagnostics/trace_capture.h"
#include "qv/widget/export/export_count.h"
#include "qv/widget/export/export_failure.h"
#include "qv/widget/export/export_progress.h"
#include "qv/widget/export/export_summary.h"
#include "qv/widget/export/local_file_writer.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/export/overwrite_prompt.h"
#include "qv/widget/export/partial_file.h"
#include "qv/widget/dialogs/plugin_reports.h"
#include "qv/widget/export/source_folder.h"
#include "qv/widget/rows/timestamps.h"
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
    // The file or folder being written, for the message when it fails, and what the plug-ins
    // said while that file was read.
    QString target = {};
    std::string reports = {};
    // The folders written empty because their listing gave nothing and said why.
    QStringList unread = {};
    // The items left out for their names, as paths below the chosen folder.
    QStringList refused = {};
    // Each file or folder not written, as "path: why" with the path below the chosen folder.
    QStringList left_out = {};
    // The folders whose leftover partial files were looked for, and those that could not go.
    QSet<QString> swept = {};
    QStringList leftovers = {};
};

QString translate(const char* text)
{
    return QCoreApplication::translate("widget_impl", text);
}

// path (the chosen folder or below it) as the user names it below the chosen folder.
QString below_chosen(const QString& path, const export_run& run)
{
    return path.mid(run.chosen.size() + 1);
}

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
        const QString below = below_chosen(destination, run);
        run.refused << (below.isEmpty() ? as_given : below + QLatin1Char('/') + as_given);
        run.left_out << run.refused.last() + QLatin1String(": ")
                + translate("its name would lead outside the folder it belongs in");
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

// The time the item's file would get, for the overwrite question; invalid when it has none or
// a malformed one (which the writing itself reports).
QDateTime time_of(qv::item* item)
{
    const char* text = item ? item->modified() : nullptr;
    if (!text)
        return QDateTime();
    try {
        return parse_rfc3339(text);
    } catch (const std::invalid_argument&) {
        return QDateTime();
    }
}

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
        qv::item* timed = *block_name == name ? &item : nullptr;
        if (QFile::exists(path) && !run.handler(conflict{path, block->size(), time_of(timed)})) {
            run.progress.file_skipped();
            run.left_out << below_chosen(path, run) + QLatin1String(": ")
                    + translate("was there already and was kept");
            continue;
        }
        sweep_once(destination, run);
        run.target = path;
        const trace_capture reports;
        try {
            export_file_win32(
                block.get(), path,
                [&run](std::uint64_t done, std::uint64_t size) { run.progress.written(done, size); },
                timed, &run.cancel);
        } catch (...) {
            run.reports = reports.text();
            throw;
        }
        run.progress.file_done(block->size());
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
    run.progress.folder_done();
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
        shown << translate("and %1 more")
                     .arg(names.size() - named_at_most);
    return shown.join(QLatin1String(", "));
}

QString unread_folders_text(const QStringList& folders)
{
    if (folders.size() == 1)
        return translate("The folder %1 could not be read and was written empty. The log says why.")
            .arg(folders.first());
    return translate("%1 folders could not be read and were written empty, %2 among them. The log says "
              "why.")
        .arg(folders.size())
        .arg(folders.first());
}

QString left_out_text(const QStringList& refused, const QStringList& leftovers)
{
    QStringList texts;
    if (!refused.isEmpty())
        texts << translate("Left out, because their names would lead outside the folder they belong in: "
                    "%1")
                     .arg(listed(refused));
    if (!leftovers.isEmpty())
        texts << translate("These files were left by an export that did not end and could not be "
                    "removed: %1")
                     .arg(listed(leftovers));
    return texts.join(QLatin1String("\n\n"));
}

// The warnings that close an export that went to its end.
QStringList closing_warnings(const export_run& run)
{
    QStringList texts;
    if (!run.unread.isEmpty())
        texts << unread_folders_text(run.unread);
    if (const QString left_out = left_out_text(run.refused, run.leftovers); !left_out.isEmpty())
        texts << left_out;
    return texts;
}

// The file or folder whose failure stopped the export, as a line of left_out: its path, why,
// and what the plug-ins said while it was read (such as a password that was not given).
QString failed_entry(const export_run& run, const std::exception& failure)
{
    QString entry = export_failure_text(below_chosen(run.target, run), failure);
    if (const QString reports = plugin_reports_text(run.reports); !reports.isEmpty())
        entry += QLatin1Char(' ') + QString(reports).replace(QLatin1Char('\n'), QLatin1String("; "));
    return entry;
}

// How the export ended, with what it wrote and left out up to then.
export_summary ending_of(const export_run& run, export_summary::ending end)
{
    return export_summary{run.chosen, run.progress.done(), {}, run.left_out, end};
}

// The summary of an export that a failure stopped: its warning is the failure's, and the file
// or folder that failed is left out too. A failure that the user's cancel of a plug-in's
// question (a password) caused is the cancel.
export_summary failure_of(const export_run& run, const std::exception& failure)
{
    if (run.cancel.is_cancelled())
        return ending_of(run, export_summary::ending::cancelled);
    export_summary summary = ending_of(run, export_summary::ending::failed);
    summary.warnings << translate("Export operation failed.") + QLatin1String("\n\n")
            + with_plugin_reports(export_failure_text(run.target, failure), run.reports);
    summary.left_out << failed_entry(run, failure);
    return summary;
}

} // namespace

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

// The total is counted before the export begins, so that the progress dialog can show a bar of
// the whole export (see count_export for what that costs).
bool widget_impl::export_items(const QList<lvi*>& rows, const QString& destination,
                               cancel_token& cancel, export_word word,
                               std::optional<bool> overwriting)
{
    post_caption(tr("Exporting..."));
    using ending = export_summary::ending;
    if (const QString refusal = exported_into_itself(rows, destination); !refusal.isEmpty()) {
        post_summary(export_summary{destination, {}, {refusal}, {}, ending::failed}, word);
        return false;
    }
    overwrite prompt(view_, overwriting);
    const conflict_handler handler = prompt.handler();
    try {
        QList<qv::item*> items;
        for (lvi* row : rows)
            items << &row->item();
        export_progress progress(progress_, count_export(items, cancel));
        export_run run{handler, cancel, progress, destination};
        try {
            for (qv::item* item : items)
                export_item(*item, destination, run);
        } catch (const std::exception& e) {
            QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
            post_summary(failure_of(run, e), word);
            return false;
        } catch (const cancelled&) {
            // What was written so far stays; the user asked for the stop.
            post_summary(ending_of(run, ending::cancelled), word);
            return false;
        }
        export_summary summary = ending_of(run, ending::complete);
        summary.warnings = closing_warnings(run);
        post_summary(summary, word);
        return true;
    } catch (const cancelled&) {
        // Cancelled while the export was counted, before anything was written.
        post_summary(export_summary{destination, {}, {}, {}, ending::cancelled}, word);
        return false;
    }
}

void widget_impl::post_summary(const export_summary& summary, export_word word)
{
    if (word == export_word::host) {
        ui_post_for(view_, [this, summary] { keep_host_export_end(summary); });
        return;
    }
    if (summary.end == export_summary::ending::cancelled)
        return;
    if (word == export_word::warnings_only || summary.end == export_summary::ending::failed) {
        if (!summary.warnings.isEmpty())
            post_warning(summary.warnings.join(QLatin1String("\n\n")));
        return;
    }
    ui_post_for(view_, [view = view_, summary] { show_export_summary(view, summary); });
}
