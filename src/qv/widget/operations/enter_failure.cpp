/*
 * Words the reasons why a row could not be opened, listed or read, each naming the item. What the
 * plug-ins reported is joined on by with_plugin_reports; a link's reason takes no reports.
 */
#include "qv/widget/operations/enter_failure.h"

#include "qv/widget/rows/child_list.h"
#include "qv/widget/dialogs/plugin_reports.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("widget_impl", text);
}

} // namespace

QString not_opened_reason(const QString& name, const std::string& reports,
                          const QStringList& asked)
{
    // The text made from the reports decides, not the raw string: reports that yield no text fall
    // through to the reasons below.
    if (!plugin_reports_text(reports).isEmpty())
        return with_plugin_reports(tr("%1 could not be opened.").arg(name), reports);
    if (asked.isEmpty())
        return tr("No plug-in that opens files is loaded, so %1 cannot be opened.").arg(name);
    // Both values go in with one arg call, so an item called "a%2.zip" keeps its name.
    return tr("No plug-in recognises %1 as something it can open (asked: %2).")
        .arg(name, asked.join(QLatin1String(", ")));
}

QString link_entered_reason(const QString& name, qv::item& link)
{
    return tr("%1: %2.").arg(name, link_refusal(link));
}

QString not_listed_reason(const QString& name, const std::string& reports)
{
    return with_plugin_reports(tr("The contents of %1 could not be listed.").arg(name), reports);
}

QString read_failure_reason(const QString& name, const std::exception& failure,
                            const std::string& reports)
{
    return with_plugin_reports(
        tr("%1: %2.").arg(name, listing_failure_text(failure)), reports);
}
