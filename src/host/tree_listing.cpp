/*
 * Builds one tab-separated line from a row's attributes. Small helpers turn times, state bits and
 * names into text, and listing_line puts the results in a fixed order. A value the row lacks still
 * adds an empty string, so the later fields keep their positions.
 */
#include "tree_listing.h"

#include "mode_text.h"
#include "tree_report.h"

#include <QDateTime>
#include <QStringList>

namespace {

QString utc_text(const qv::instant& at)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(at.seconds, Qt::UTC);
    if (!utc.isValid())
        return QString();
    // The nanoseconds are padded to nine digits: 5 gives ".000000005Z", where an unpadded ".5Z"
    // would read as half a second.
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
           + QStringLiteral(".%1Z").arg(at.nanoseconds, 9, 10, QLatin1Char('0'));
}

QString state_text(unsigned int state)
{
    QStringList words;
    if (state & qv::state_deleted)
        words << QStringLiteral("deleted");
    if (state & qv::state_encrypted)
        words << QStringLiteral("encrypted");
    if (state & qv::state_link)
        words << QStringLiteral("link");
    if (state & qv::state_damaged)
        words << QStringLiteral("damaged");
    return words.join(QLatin1Char(','));
}

QString escaped_path(const QStringList& names)
{
    QStringList escaped;
    // Each name is escaped before the join, so the separators themselves are not passed through
    // escape_field.
    for (const QString& name : names)
        escaped << escape_field(name);
    return escaped.join(QLatin1Char('/'));
}

} // namespace

QString listing_line(const qv::row_attributes& row)
{
    QStringList fields{QStringLiteral("entry"), escaped_path(row.names),
                       row.folder ? QStringLiteral("folder") : QStringLiteral("file"),
                       row.size == qv::no_size ? QString() : QString::number(row.size)};
    // The kinds must be consecutive values, in the order in which the columns are printed.
    for (qv::time_kind kind = qv::time_modified; kind <= qv::time_created; ++kind)
        fields << (row.has_time[kind] ? utc_text(row.times[kind]) : QString());
    fields << (row.has_mode ? mode_text(row.mode) : QString());
    fields << (row.has_owner ? QString::number(row.user) : QString())
           << (row.has_owner ? QString::number(row.group) : QString());
    fields << (row.has_identifier ? QString::number(row.number) : QString())
           << (row.has_identifier ? QString::number(row.sequence) : QString());
    fields << state_text(row.state) << escape_field(row.link_target);
    return fields.join(QLatin1Char('\t'));
}
