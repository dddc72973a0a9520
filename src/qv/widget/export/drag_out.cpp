// Rows dragged out of the tree: exported into a private staging folder through the export, with
// its progress dialog, and then dragged as the files there (text/uri-list), which the drop target
// copies, as a file manager copies files dragged from another. That is the way files are dragged
// between programs on X11 and on Wayland alike; the direct-save protocol would save the one copy
// but exists only on X11, and only some file managers speak it.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "qv/widget/rows/lvi.h"
#include "threading/msgbox_warn.h"

#include <QDir>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <memory>

namespace {

// What the staging folder holds: the exported rows, as the drag carries them.
QList<QUrl> staged_urls(const QString& folder)
{
    QList<QUrl> urls;
    const QDir staged(folder);
    for (const QString& name :
         staged.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDir::Name))
        urls << QUrl::fromLocalFile(staged.filePath(name));
    return urls;
}

} // namespace

void widget_impl::drag_out()
{
    if (!admitted(nullptr))
        return;
    const QList<lvi*> rows = selected_rows();
    if (rows.isEmpty())
        return;
    for (const lvi* row : rows) {
        if (!(row->flags() & qv::flag_exportable))
            return;
    }
    scoped_sink sink(sink_);
    const QString folder = staging_.next_folder();
    if (folder.isEmpty()) {
        msgbox_warn{view_, tr("The rows cannot be dragged: no private folder could be made in "
                              "%1 to export them into first.")
                               .arg(QDir::tempPath())}();
        return;
    }
    const QPointer<widget_impl> alive(this);
    if (!export_for_drag(rows, folder) || !alive)
        return;
    // Released meanwhile, the drag would follow the pointer without a button to end it.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        tell_host(&widget_impl::status_message,
                  tr("The drag ended before its files were ready; nothing was dropped."));
        return;
    }
    auto* data = new QMimeData;
    data->setUrls(staged_urls(folder));
    auto* drag = new QDrag(view_);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

// Waits in the loop that done() ends, as a jump waits for its enter. Throws nothing: a widget
// that goes meanwhile ends the wait with false.
bool widget_impl::export_for_drag(const QList<lvi*>& rows, const QString& folder)
{
    const auto ended = std::make_shared<bool>(false);
    try {
        launch([this, rows, folder, ended](cancel_token& cancel) {
            *ended = export_items(rows, folder, cancel, export_word::warnings_only);
        });
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        msgbox_warn{view_, tr("Export operation failed.")}();
        return false;
    }
    try {
        wait_for_operation();
    } catch (const cancelled&) {
        return false; // the explorer went meanwhile
    }
    return *ended;
}
