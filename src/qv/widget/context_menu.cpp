// The tree's context menu: Refresh and Export of the selected rows, or Refresh of the whole tree.
#include "qv/widget/widget_impl.h"

#include "diagnostics/baselib.h"
#include "qv/widget/lvi.h"
#include "threading/msgbox_warn.h"

#include <QMenu>
#include <QSet>
#include <QTreeWidgetItemIterator>

namespace {

// The rows none of whose ancestors is in rows: a subtree is reread once, through its highest
// selected row, and no kept row goes when an ancestor's children are cleared.
QList<lvi*> top_most(const QList<lvi*>& rows)
{
    const QSet<QTreeWidgetItem*> chosen(rows.begin(), rows.end());
    QList<lvi*> kept;
    for (lvi* row : rows) {
        QTreeWidgetItem* ancestor = row->parent();
        while (ancestor && !chosen.contains(ancestor))
            ancestor = ancestor->parent();
        if (!ancestor)
            kept << row;
    }
    return kept;
}

} // namespace

QList<lvi*> widget_impl::selected_rows() const
{
    QList<lvi*> rows;
    for (QTreeWidgetItemIterator it(view_, QTreeWidgetItemIterator::Selected); *it; ++it)
        rows << static_cast<lvi*>(*it);
    return rows;
}

void widget_impl::on_contextmenu(QTreeWidgetItem* row, const QPoint& position)
{
    if (worker_.busy())
        return;
    QMenu menu(view_);
    if (!row) {
        const QAction* refresh = menu.addAction(tr("&Refresh"));
        if (menu.exec(position) == refresh)
            reset();
        return;
    }
    const QList<lvi*> selection = selected_rows();
    if (selection.isEmpty())
        return;
    scoped_sink sink(sink_);
    bool exportable = true, expandable = true;
    for (const lvi* each : selection) {
        exportable = exportable && (each->flags() & qv::flag_exportable);
        expandable = expandable && each->is_expandable();
    }
    const QAction* export_entry = exportable ? menu.addAction(tr("&Export")) : nullptr;
    const QAction* refresh_entry = expandable ? menu.addAction(tr("&Refresh")) : nullptr;
    if (menu.isEmpty())
        return;
    const QAction* chosen = menu.exec(position);
    if (chosen && chosen == refresh_entry)
        refresh_rows(selection);
    else if (chosen && chosen == export_entry)
        export_rows(selection);
}

void widget_impl::refresh_rows(const QList<lvi*>& selection)
{
    try {
        const QList<lvi*> rows = top_most(selection);
        for (lvi* row : rows)
            row->clear_children();
        launch([this, rows](cancel_token& cancel) { reread_items(rows, cancel); });
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        msgbox_warn{view_, tr("Refresh operation failed.")}();
    }
}

void widget_impl::export_rows(const QList<lvi*>& selection)
{
    try {
        folder_request request;
        request.title = tr("Select a destination folder for the export operation");
        if (GetFolderName(view_, &request) != 1)
            return;
        QString destination = request.result.GetPath(false);
        if (destination.endsWith(QLatin1Char('/')))
            destination.chop(1);
        launch([this, selection, destination](cancel_token& cancel) {
            export_items(selection, destination, cancel);
        });
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        msgbox_warn{view_, tr("Export operation failed.")}();
    }
}
