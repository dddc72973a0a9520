// The export that the host starts itself with export_to: the context menu's export into a
// folder that the host names, asking nothing, whose progress and end the host hears of.
#include "qv/widget/widget_impl.h"

#include "diagnostics/log_sink.h"

#include <utility>

namespace {

// How the export went, as export_ended tells it (see qv/widget.h).
int host_status(const export_summary& summary)
{
    if (summary.end == export_summary::ending::complete)
        return summary.left_out.isEmpty() ? 0 : 1;
    const bool nothing_done =
        summary.done.files == 0 && summary.done.folders == 0 && summary.left_out.isEmpty();
    return nothing_done ? 2 : 1;
}

} // namespace

bool widget_impl::export_to(const QString& folder, bool overwrite)
{
    if (!admitted("export_to"))
        return false;
    scoped_sink sink(sink_);
    const std::optional<QList<lvi*>> selection = exportable_selection();
    if (!selection)
        return false;
    QString destination = folder;
    if (destination.size() > 1 && destination.endsWith(QLatin1Char('/')))
        destination.chop(1);
    unattended_password_.begin_round();
    host_export_running_ = true;
    try {
        launch([this, rows = *selection, destination, overwrite,
                manifest = export_manifest_](cancel_token& cancel) {
            export_items(rows, destination, cancel, export_word::host, overwrite, manifest);
        });
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        host_export_running_ = false;
        return false;
    }
    return true;
}

void widget_impl::set_unattended_password(const QString& password)
{
    unattended_password_.set(password);
}

void widget_impl::set_export_manifest(bool write)
{
    export_manifest_ = write;
}

void widget_impl::keep_host_export_end(const export_summary& summary)
{
    host_export_end_ = summary;
}

// An export that ended without a word (a failure that escaped it, traced by the worker) ends as
// one that failed before it did anything.
void widget_impl::announce_host_export_end()
{
    if (!host_export_running_)
        return;
    host_export_running_ = false;
    const export_summary ended = std::exchange(host_export_end_, std::nullopt)
                                     .value_or(export_summary{{}, {}, {}, {},
                                                              export_summary::ending::failed});
    QMetaObject::invokeMethod(
        this,
        [this, text = ended.text(), left_out = ended.left_out, status = host_status(ended)] {
            emit export_ended(text, left_out, status);
        },
        Qt::QueuedConnection);
}

void widget_impl::pass_on_progress(const QString& text, const QString& counts)
{
    if (host_export_running_)
        emit export_progressed(counts.isEmpty() ? text : text + QLatin1Char(' ') + counts);
}
