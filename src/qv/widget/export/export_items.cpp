// The export of the selected rows into a local folder, as the widget runs it: the refusal of a
// folder exported into itself, the questions, the walk (export_walk.h) and the word at its end.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "qv/widget/export/export_count.h"
#include "qv/widget/export/export_failure.h"
#include "qv/widget/export/export_summary.h"
#include "qv/widget/export/export_walk.h"
#include "qv/widget/export/source_folder.h"
#include "qv/widget/rows/lvi.h"
#include "threading/ui_call.h"

#include <qv/name_escape.h>

#include <optional>

QString widget_impl::exported_into_itself(const QList<QByteArray>& local_paths,
                                          const QString& destination)
{
    for (const QByteArray& folder : local_paths) {
        if (!folder.isEmpty() && is_within_folder(destination, folder))
            return tr("The folder %1 cannot be exported into %2: that is the folder itself or "
                      "one of its own subfolders, so the export would never end. Nothing was "
                      "written.")
                .arg(QString::fromStdString(qv::escaped_name(folder.toStdString())), destination);
    }
    return QString();
}

// The total is counted before the export begins, so that the progress dialog can show a bar of
// the whole export (see count_export for what that costs).
bool widget_impl::export_items(const QList<lvi*>& rows, const QString& destination,
                               cancel_token& cancel, export_word word,
                               std::optional<bool> overwriting)
{
    using ending = export_summary::ending;
    post_caption(tr("Exporting..."));
    const QList<QByteArray> local_paths = ui_call_for<QList<QByteArray>>(view_, [this, rows] {
        QList<QByteArray> found;
        for (const lvi* row : rows)
            found << local_path_of(*row, root_view_);
        return found;
    });
    if (const QString refusal = exported_into_itself(local_paths, destination);
        !refusal.isEmpty()) {
        post_summary(export_summary{destination, {}, {refusal}, {}, ending::failed}, word);
        return false;
    }
    overwrite prompt(view_, overwriting);
    const conflict_handler handler = prompt.handler();
    failure_prompt failures(view_, !unattended());
    QList<qv::item*> items;
    for (lvi* row : rows)
        items << &row->item();
    std::optional<export_progress> progress;
    std::optional<export_run> run;
    try {
        progress.emplace(progress_, count_export(items, cancel));
        run.emplace(handler, failures, cancel, *progress, destination);
        const folder_ptr root = target_folder::open_chosen(destination);
        guard_destination(destination, *run);
        sweep_once(*root, *run);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QByteArray local = local_paths.value(i);
            export_item(*items[i], root, local.isEmpty() ? local_source() : local_source(local),
                        *run);
        }
        run->queue.flush();
        post_summary(run->record.summary(ending::complete), word);
        return true;
    } catch (const cancelled&) {
        // What was written so far stays; the user asked for the stop, and hears what stayed.
        if (run)
            run->queue.flush();
        post_summary(run ? run->record.summary(ending::cancelled)
                         : export_summary{destination, {}, {}, {}, ending::cancelled},
                     word);
        return false;
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        const QString failure = tr("Export operation failed.") + QLatin1String("\n\n")
            + export_failure_text(destination, e);
        if (run)
            run->queue.flush();
        post_summary(run ? run->record.summary(ending::failed, failure)
                         : export_summary{destination, {}, {failure}, {}, ending::failed},
                     word);
        return false;
    }
}

void widget_impl::post_summary(const export_summary& summary, export_word word)
{
    if (word == export_word::host) {
        ui_post_for(view_, [this, summary] { keep_host_export_end(summary); });
        return;
    }
    // An export that failed before it began (nothing to say of what it kept) is a warning.
    if (summary.end == export_summary::ending::failed && summary.done.files == 0
        && summary.done.folders == 0 && summary.left_out.isEmpty()) {
        post_warning(summary.warnings.join(QLatin1String("\n\n")));
        return;
    }
    if (word == export_word::warnings_only) {
        if (!summary.warnings.isEmpty() && summary.end != export_summary::ending::cancelled)
            post_warning(summary.warnings.join(QLatin1String("\n\n")));
        return;
    }
    ui_post_for(view_, [view = view_, summary] { show_export_summary(view, summary); });
}
