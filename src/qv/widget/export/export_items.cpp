// The export of the selected rows into a local folder, as the widget runs it: the refusal of a
// folder exported into itself, the questions, the walk (export_walk.h) and the word at its end.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "qv/widget/export/export_count.h"
#include "qv/widget/export/export_failure.h"
#include "qv/widget/export/export_summary.h"
#include "qv/widget/export/export_walk.h"
#include "qv/widget/export/manifest_writer.h"
#include "qv/widget/export/source_folder.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/view/row_path.h"
#include "threading/ui_call.h"

#include <qv/name_escape.h>

#include <QCoreApplication>
#include <QDateTime>

#include <optional>

namespace {

qv::instant now()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    return {ms / 1000, static_cast<unsigned int>(ms % 1000) * 1000000};
}

// The manifest of what run wrote, into the chosen folder; a manifest that cannot be written is
// a warning of the summary.
void write_manifest_of(const export_run& run, const target_folder& root, manifest_header header,
                       export_summary& summary)
{
    try {
        summary.manifest = write_manifest(root, header, run.manifest->rows());
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        summary.warnings << QCoreApplication::translate("widget_impl",
                                                        "The manifest could not be written.")
                + QLatin1String("\n\n") + export_failure_text(root.path(), e);
    }
}

} // namespace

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
                               std::optional<bool> overwriting, bool manifest)
{
    using ending = export_summary::ending;
    post_caption(tr("Exporting..."));
    struct row_source {
        QByteArray local;
        QString path;
    };
    const QList<row_source> sources = ui_call_for<QList<row_source>>(view_, [this, rows] {
        QList<row_source> found;
        for (const lvi* row : rows)
            found << row_source{local_path_of(*row, root_view_), row_path(*row, root_view_)};
        return found;
    });
    QList<QByteArray> local_paths;
    manifest_header header{QCoreApplication::applicationName() + QLatin1Char(' ')
                               + QCoreApplication::applicationVersion(),
                           now(), {}, destination, {}};
    for (const row_source& source : sources) {
        local_paths << source.local;
        header.sources << source.path;
    }
    header.image_facts = ui_call_for<QList<QPair<QString, QString>>>(
        view_, [this, rows] { return image_facts_on_way(rows); });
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
    folder_ptr root;
    // What was written so far stays, whatever ends the export, and its manifest names it.
    const auto ended = [&](ending end, const QString& failure = {}) {
        run->queue.flush();
        export_summary summary = run->record.summary(end, failure);
        if (run->manifest)
            write_manifest_of(*run, *root, header, summary);
        post_summary(summary, word);
    };
    try {
        progress.emplace(progress_, count_export(items, cancel));
        run.emplace(handler, failures, cancel, *progress, destination);
        if (manifest)
            run->manifest = std::make_unique<manifest_log>();
        root = target_folder::open_chosen(destination);
        guard_destination(destination, *run);
        sweep_once(*root, *run);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QByteArray local = local_paths.value(i);
            export_item(*items[i], root, local.isEmpty() ? local_source() : local_source(local),
                        header.sources.value(i), *run);
        }
        ended(ending::complete);
        return true;
    } catch (const cancelled&) {
        // The user asked for the stop, and hears what stayed.
        if (run && root)
            ended(ending::cancelled);
        else
            post_summary(run ? run->record.summary(ending::cancelled)
                             : export_summary{destination, {}, {}, {}, ending::cancelled},
                         word);
        return false;
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        const QString failure = tr("Export operation failed.") + QLatin1String("\n\n")
            + export_failure_text(destination, e);
        if (run && root)
            ended(ending::failed, failure);
        else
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
