#include "qv/widget/rows/child_list.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "diagnostics/trace_capture.h"
#include "threading/cancel_token.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("widget_impl", text);
}

} // namespace

child_list read_child_list(qv::destroyable_ptr<qv::enumerator<qv::item>> children,
                           const cancel_token* cancel)
{
    child_list list;
    const trace_capture reports;
    try {
        for (;;) {
            if (cancel && cancel->is_cancelled())
                throw cancelled();
            owned_item next(children->next());
            if (!next)
                break;
            list.items.push_back(std::move(next));
        }
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::rows, e);
        list.failure = listing_failure_text(e);
    }
    list.reports = reports.text();
    return list;
}

child_list list_children(qv::item& item, const cancel_token* cancel)
{
    // What children() traces belongs to the read.
    const trace_capture reports;
    try {
        return read_child_list(qv::destroyable_ptr<qv::enumerator<qv::item>>(item.children()),
                               cancel);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::rows, e);
        child_list list;
        list.failure = listing_failure_text(e);
        list.reports = reports.text();
        list.listed = false;
        return list;
    }
}

QString listing_failure_text(const std::exception& failure)
{
    if (dynamic_cast<const qv::destroyable_ptr_null*>(&failure))
        return tr("no plug-in lists its contents");
    const QString what = QString::fromUtf8(failure.what());
    return what.isEmpty() ? tr("the plug-in failed without saying why") : what;
}
