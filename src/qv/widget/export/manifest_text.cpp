/*
 * Formats single values for the manifest and keeps no state between calls; the two functions that
 * escape look first whether the text needs it.
 */
#include "qv/widget/export/manifest_text.h"

#include <QDateTime>

QByteArray csv_field(const QByteArray& field)
{
    const bool quoted = field.contains(',') || field.contains('"') || field.contains('\n')
        || field.contains('\r') || field.startsWith(' ') || field.endsWith(' ');
    if (!quoted)
        return field;
    QByteArray text = field;
    text.replace('"', "\"\"");
    return '"' + text + '"';
}

QByteArray checksum_line(const std::string& digest, const QByteArray& name)
{
    if (!name.contains('\\') && !name.contains('\n') && !name.contains('\r'))
        return QByteArray::fromStdString(digest) + "  " + name + '\n';
    QByteArray escaped = name;
    // The backslash goes first: after the others, it would double the backslashes that their
    // escapes bring in.
    escaped.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
    return '\\' + QByteArray::fromStdString(digest) + "  " + escaped + '\n';
}

QByteArray utc_text(const std::optional<qv::instant>& at)
{
    if (!at)
        return QByteArray();
    const QDateTime seconds = QDateTime::fromSecsSinceEpoch(at->seconds, Qt::UTC);
    // Padding on the left keeps the fraction's value: 5 nanoseconds become "000000005", not "5".
    return seconds.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '.'
        + QByteArray::number(at->nanoseconds).rightJustified(9, '0') + 'Z';
}
