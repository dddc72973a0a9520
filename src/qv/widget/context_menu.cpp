// The tree's context menu: Open, Export, Refresh, Find and Verify image of the selected rows, or
// Refresh of the whole tree.
#include "qv/widget/widget_impl.h"

#include "diagnostics/baselib.h"
#include "qv/widget/rows/lvi.h"
#include "threading/msgbox_warn.h"

#include <QCheckBox>
#include <QMenu>
#include <QSet>
#include <QTreeWidgetItemIterator>

#include <algorithm>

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

bool all_exportable(const QList<lvi*>& rows)
{
    return std::all_of(rows.begin(), rows.end(),
                       [](const lvi* row) { return row->flags() & qv::flag_exportable; });
}

} // namespace

bool widget_impl::export_selection()
{
    if (!admitted("export_selection"))
        return false;
    scoped_sink sink(sink_);
    const std::optional<QList<lvi*>> selection = exportable_selection();
    if (!selection)
        return false;
    export_rows(*selection);
    return true;
}

std::optional<QList<lvi*>> widget_impl::exportable_selection() const
{
    const QList<lvi*> selection = selected_rows();
    if (selection.isEmpty() || !all_exportable(selection))
        return std::nullopt;
    return selection;
}

void widget_impl::set_export_folder(const QString& folder)
{
    export_folder_ = folder;
}

QList<lvi*> widget_impl::selected_rows() const
{
    QList<lvi*> rows;
    for (QTreeWidgetItemIterator it(view_, QTreeWidgetItemIterator::Selected); *it; ++it)
        rows << static_cast<lvi*>(*it);
    return rows;
}

void widget_impl::on_contextmenu(QTreeWidgetItem* row, const QPoint& position)
{
    if (!admitted(nullptr))
        return;
    QMenu menu(view_);
    if (!row) {
        const QAction* refresh = menu.addAction(tr("&Refresh"));
        if (menu.exec(position) == refresh) {
            reset();
            emit tree_refreshed();
        }
        return;
    }
    const QList<lvi*> selection = selected_rows();
    if (selection.isEmpty())
        return;
    scoped_sink sink(sink_);
    bool expandable = true;
    for (const lvi* each : selection)
        expandable = expandable && each->is_expandable();
    auto* clicked = static_cast<lvi*>(row);
    const bool openable = clicked->isSelected() && !clicked->is_folder()
        && (clicked->flags() & qv::flag_exportable);
    const QAction* open_entry = openable ? menu.addAction(tr("&Open")) : nullptr;
    const QAction* export_entry =
        all_exportable(selection) ? menu.addAction(tr("&Export")) : nullptr;
    const QAction* refresh_entry = expandable ? menu.addAction(tr("&Refresh")) : nullptr;
    const QAction* find_entry = selection.size() == 1 && clicked->isSelected() && findable(*clicked)
        ? menu.addAction(tr("&Find..."))
        : nullptr;
    const QAction* verify_entry =
        selection.size() == 1 && clicked->isSelected() && verifiable(*clicked)
        ? menu.addAction(tr("&Verify image"))
        : nullptr;
    if (menu.isEmpty())
        return;
    const QAction* chosen = menu.exec(position);
    // The host may have started a preview while the menu was up.
    end_preview();
    if (chosen && chosen == refresh_entry)
        refresh_rows(selection);
    else if (chosen && chosen == export_entry)
        export_rows(selection);
    else if (chosen && chosen == open_entry)
        open_row(*clicked);
    else if (chosen && chosen == find_entry)
        find_in_row(*clicked);
    else if (chosen && chosen == verify_entry)
        verify_from_menu(*clicked);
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
        request.result.SetPath(export_folder_);
        // The chooser shows the manifest's check box below its folders, as it was left last.
        QCheckBox manifest_box(tr("Write a manifest with hashes"));
        manifest_box.setObjectName(QStringLiteral("export_manifest"));
        manifest_box.setChecked(export_manifest_);
        view_->setProperty(folder_chooser_options, QVariant::fromValue<QWidget*>(&manifest_box));
        const int answer = GetFolderName(view_, &request);
        view_->setProperty(folder_chooser_options, QVariant());
        if (answer != 1)
            return;
        const QString chosen = request.result.GetPath(false);
        export_folder_ = chosen;
        export_manifest_ = manifest_box.isChecked();
        QString destination = chosen;
        if (destination.endsWith(QLatin1Char('/')))
            destination.chop(1);
        launch([this, selection, destination, manifest = export_manifest_](cancel_token& cancel) {
            export_items(selection, destination, cancel, export_word::summary, std::nullopt,
                         manifest);
        });
        // Queued, once the export runs: a host slot that resets the tree is then refused
        // instead of freeing the rows the export reads.
        tell_host(&widget_impl::export_folder_chosen, chosen);
        QMetaObject::invokeMethod(
            this, [this, manifest = export_manifest_] { emit export_manifest_chosen(manifest); },
            Qt::QueuedConnection);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        msgbox_warn{view_, tr("Export operation failed.")}();
    }
}
