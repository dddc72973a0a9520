// Placeholder until the export lands: the operation reports that it cannot export.
#include "qv/widget/widget_impl.h"

void widget_impl::export_items(const QList<lvi*>& /*rows*/, const QString& /*destination*/,
                               cancel_token& /*cancel*/)
{
    post_caption(tr("Exporting..."));
    post_warning(tr("Export operation failed."));
}
