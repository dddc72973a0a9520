#include "log_filter.h"

#include <QRegularExpression>

#include <array>

bool is_routine_log_line(const QString& line)
{
    // A plug-in's lines come prefixed with its library's path and "> ".
    static const std::array<QRegularExpression, 4> routine = {
        QRegularExpression(QStringLiteral("^(un)?loaded plugin ")),
        QRegularExpression(QStringLiteral("^(.*> )?plugin_item::children: ")),
        QRegularExpression(
            QStringLiteral("^widget_impl::jump_to_path: (?!refused while an operation)")),
        // The technical trace of a failure, whose reason the explorer also gives in words.
        QRegularExpression(QStringLiteral("^Exception in [^ ]+\\(\\d+\\): ")),
    };
    for (const QRegularExpression& pattern : routine) {
        if (pattern.match(line).hasMatch())
            return true;
    }
    return false;
}
