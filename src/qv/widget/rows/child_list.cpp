/*
 * Turns a plug-in's enumerator into a finished list, with a failure carried as text beside the
 * entries instead of as an exception. list_children obtains the enumerator and hands it to
 * read_child_list, which collects entries until a null one; a link that has no enumerator gets a
 * refusal text instead.
 */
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

// A row with no listing at all, and why.
child_list unlisted(const QString& failure, const std::string& reports)
{
    child_list list;
    list.failure = failure;
    list.reports = reports;
    list.listed = false;
    return list;
}

} // namespace

child_list read_child_list(qv::destroyable_ptr<qv::enumerator<qv::item>> children,
                           const cancel_token* cancel)
{
    child_list list;
    const trace_capture reports;
    try {
        for (;;) {
            // For this to reach the caller, cancelled must not derive from std::exception, or the
            // catch below would turn it into a failure text.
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
        qv::enumerator<qv::item>* children = item.children();
        if (!children && item.link_target())
            return unlisted(link_refusal(item), std::string());
        return read_child_list(qv::destroyable_ptr<qv::enumerator<qv::item>>(children), cancel);
    } catch (const std::exception& e) {
        // A std::exception from the enumerator's next() does not get here: read_child_list has
        // already made it a list that keeps its entries and leaves listed true.
        QV_TRACE_EXCEPTION_AS(catch_site::rows, e);
        return unlisted(listing_failure_text(e), reports.text());
    }
}

QString link_refusal(qv::item& item)
{
    return tr("it is a symbolic link to %1, and a link cannot be entered")
        .arg(QString::fromUtf8(item.link_target()));
}

QString listing_failure_text(const std::exception& failure)
{
    // Told apart by type, so this exception's what() is not consulted.
    if (dynamic_cast<const qv::destroyable_ptr_null*>(&failure))
        return tr("no plug-in lists its contents");
    const QString what = QString::fromUtf8(failure.what());
    return what.isEmpty() ? tr("the plug-in failed without saying why") : what;
}
