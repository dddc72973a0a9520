// Entering a row: its item opened as a container through the plug-ins, in the background.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/trace_capture.h"
#include "qv/engine/plugins.h"
#include "qv/engine/rwb_item.h"
#include "qv/widget/rows/child_list.h"
#include "qv/widget/operations/enter_failure.h"
#include "qv/widget/view/row_path.h"
#include "qv/widget/rows/lvi.h"
#include "threading/msgbox_warn.h"
#include "threading/ui_post.h"

void widget_impl::on_dblclick(QTreeWidgetItem* clicked)
{
    auto* row = static_cast<lvi*>(clicked);
    // A folder opens and closes in the view itself; the user cannot reach the tree while an
    // operation of the widget runs, and neither may a stray event.
    if (!row || !admitted(nullptr) || row->is_expandable())
        return;
    scoped_sink sink(sink_);
    try {
        launch([this, row](cancel_token& cancel) { enter_item(row, cancel); });
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        msgbox_warn{view_, tr("Enter operation failed.")}();
    }
}

// The plug-in's open is one call; its listing (a large archive is read while it is listed) is
// cancelled between entries.
// The warning says why in words: what the plug-ins traced while they tried, or which of them were
// asked.
void widget_impl::enter_item(lvi* row, cancel_token& cancel)
{
    const trace_capture reports;
    const QString name = QString::fromUtf8(row->item().name());
    try {
        post_caption(tr("Entering..."));
        const qv::destroyable_ptr<qv::enumerator<qv::item>> opened(engine_->open(&row->item()));
        hand_over_children(row, read_child_list(opened, &cancel));
        post_entered(row);
    } catch (const qv::destroyable_ptr_null&) {
        post_warning(tr("Unable to enter the item.") + QLatin1String("\n\n")
                     + (row->item().link_target()
                            ? link_entered_reason(name, row->item())
                            : not_opened_reason(name, reports.text(), plugins::openers())));
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        post_warning(tr("Enter operation failed.") + QLatin1String("\n\n")
                     + read_failure_reason(name, e, reports.text()));
    } catch (const cancelled&) {
        // The user's own stop needs no message.
    }
}

void widget_impl::tell_if_not_opened(const lvi& row)
{
    if (row.childCount() == 0)
        return;
    for (int i = 0; i < row.childCount(); ++i) {
        if (!dynamic_cast<rwb_item*>(&static_cast<lvi*>(row.child(i))->item()))
            return;
    }
    const QString reason =
        not_opened_reason(QString::fromUtf8(row.item().name()), std::string(), plugins::openers());
    if (sink_)
        sink_->trace((reason + QLatin1Char('\n')).toUtf8().constData());
    tell_host(&widget_impl::status_message, reason);
}

void widget_impl::enter_on_way(lvi* row, cancel_token& cancel)
{
    try {
        post_caption(tr("Entering..."));
        hand_over_children(row, list_children(row->item(), &cancel));
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
    } catch (const cancelled&) {
        // The row stays unread, which tells the waiting jump.
    }
}

// Taken after the row has its children and is open, as the user sees it.
void widget_impl::post_entered(lvi* row)
{
    ui_post_for(this, [this, row] { entered_path_ = row_path(*row, root_view_); });
}
