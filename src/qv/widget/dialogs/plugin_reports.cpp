#include "qv/widget/dialogs/plugin_reports.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The last lines are the ones nearest to the failure; a plug-in that traced every entry of a
// long listing has its earlier lines in the log.
constexpr int shown_lines = 6;

} // namespace

QString plugin_reports_text(const std::string& reports)
{
    QStringList lines;
    for (const QString& line : QString::fromUtf8(reports.data(), static_cast<int>(reports.size()))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !lines.contains(trimmed))
            lines << trimmed;
    }
    return lines.mid(qMax(0, lines.size() - shown_lines)).join(QLatin1Char('\n'));
}

QString with_plugin_reports(const QString& text, const std::string& reports)
{
    const QString said = plugin_reports_text(reports);
    if (said.isEmpty())
        return text;
    return text + QLatin1String("\n\n")
        + QCoreApplication::translate("widget_impl", "The plug-ins said:") + QLatin1Char('\n')
        + said;
}
