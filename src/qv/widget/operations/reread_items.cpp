// Rereading rows: each row's children read again from its item, in the background.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/trace_capture.h"
#include "qv/engine/plugins.h"
#include "qv/widget/rows/child_list.h"
#include "qv/widget/operations/enter_failure.h"
#include "qv/widget/rows/lvi.h"

namespace {

// A folder lists its children; a row that was entered is opened again, which is how it got them.
qv::enumerator<qv::item>* read_again(qv::engine& engine, qv::item& item)
{
    item.refresh();
    return item.is_folder() ? item.children() : engine.open(&item);
}

} // namespace

// The rows were emptied and closed on the UI thread before the launch. A reread runs to its end
// or to its first failure: it does not look at the cancel token.
void widget_impl::reread_items(const QList<lvi*>& rows, cancel_token& /*cancel*/)
{
    try {
        post_caption(tr("Rereading items..."));
        for (lvi* row : rows) {
            if (!reread_row(*row))
                return;
        }
    } catch (const cancelled&) {
        // Nothing in a reread throws it; a plug-in that does stops the reread without a message.
    }
}

// The warning says why the row failed, with what the plug-ins traced while it was read.
bool widget_impl::reread_row(lvi& row)
{
    const trace_capture reports;
    const QString name = QString::fromUtf8(row.item().name());
    try {
        hand_over_children(&row, read_child_list(qv::destroyable_ptr<qv::enumerator<qv::item>>(
                                     read_again(*engine_, row.item()))));
        return true;
    } catch (const qv::destroyable_ptr_null&) {
        post_warning(tr("Unable to get item's children.") + QLatin1String("\n\n")
                     + (row.item().is_folder()
                            ? not_listed_reason(name, reports.text())
                            : not_opened_reason(name, reports.text(), plugins::openers())));
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        post_warning(tr("The reread operation failed.") + QLatin1String("\n\n")
                     + read_failure_reason(name, e, reports.text()));
    }
    return false;
}
