/*
 * Turns what the explorer reports about a row into display strings, through functions that keep no
 * state between calls. A value marked as missing, or a time that is not valid, gives an empty
 * string, which a caller can test for. Both time() overloads end in with_zone(), and byte counts
 * go through size(), those of extents and of an image's media included, so they read alike. The
 * fixed words come from the local tr(), which looks them up under the context "details_text".
 */
#include "details_text.h"

#include "mode_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMimeDatabase>
#include <QStringList>
#include <QTimeZone>

namespace {

// An n of -1 asks for no plural form; a count from 0 up picks the form for that count and replaces
// %n in the text.
QString tr(const char* text, int n = -1)
{
    return QCoreApplication::translate("details_text", text, nullptr, n);
}

// "+02:00"; the zone's abbreviation alone is ambiguous, and some zones have none.
QString offset_text(int seconds)
{
    // The sign is taken before qAbs() because the parts below need a positive number: -12600 gives
    // "-03:30", where dividing it as it is would put a minus in both parts.
    const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    seconds = qAbs(seconds);
    return QStringLiteral("%1%2:%3")
        .arg(sign)
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
}

// text, a local time, followed by its zone and offset.
QString with_zone(const QDateTime& local, const QString& text)
{
    const QString zone = local.timeZoneAbbreviation();
    const QString offset = QStringLiteral("UTC") + offset_text(local.offsetFromUtc());
    // Where the zone has no name of its own the abbreviation is the offset again.
    if (zone.isEmpty() || zone.startsWith(QLatin1String("UTC"))
        || zone.startsWith(QLatin1String("GMT")))
        return QStringLiteral("%1 %2").arg(text, offset);
    return QStringLiteral("%1 %2 (%3)").arg(text, zone, offset);
}

} // namespace

namespace details_text {

QString size(unsigned long long bytes)
{
    // no_size stands for a missing size and must be tested before the number is formatted; a size
    // of 0 is real and gives "0 bytes".
    if (bytes == qv::no_size)
        return QString();
    if (bytes == 1)
        return tr("1 byte");
    return tr("%1 bytes").arg(QLocale().toString(static_cast<qulonglong>(bytes)));
}

QString time(const QDateTime& utc)
{
    if (!utc.isValid())
        return QString();
    const QDateTime local = utc.toLocalTime();
    const QString format = local.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                               : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return with_zone(local, local.toString(format));
}

QString time(const qv::instant& at)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(at.seconds, Qt::UTC).toLocalTime();
    if (!local.isValid())
        return QString();
    QString text = local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The nanoseconds are added as text since QDateTime keeps only milliseconds. Zeros pad them to
    // nine digits, so 5000000 reads ".005000000" and not ".5000000".
    if (at.nanoseconds)
        text += QStringLiteral(".%1").arg(at.nanoseconds, 9, 10, QLatin1Char('0'));
    return with_zone(local, text);
}

QString mode(const qv::row_attributes& row)
{
    if (!row.has_mode)
        return QString();
    return QStringLiteral("%1 (%2)").arg(mode_text(row.mode), mode_octal(row.mode));
}

QString owner(const qv::row_attributes& row)
{
    if (!row.has_owner)
        return QString();
    return tr("user %1, group %2").arg(row.user).arg(row.group);
}

QString identifier(const qv::row_attributes& row)
{
    if (!row.has_identifier)
        return QString();
    if (!row.sequence)
        return QString::number(row.number);
    return tr("%1, sequence %2").arg(row.number).arg(row.sequence);
}

QString kind(const qv::row_details& row)
{
    if (row.folder)
        return tr("Folder");
    // The database also finds a type by an alias, so type.name() may differ from row.mime_type. A
    // name it does not know is shown as it came.
    const QMimeType type = QMimeDatabase().mimeTypeForName(row.mime_type);
    if (!type.isValid())
        return row.mime_type;
    return QStringLiteral("%1 (%2)").arg(type.comment(), type.name());
}

QString marks(const qv::row_details& row)
{
    QStringList marks;
    if (row.deleted)
        marks << tr("Deleted");
    if (row.encrypted)
        marks << tr("Encrypted");
    if (row.link)
        marks << tr("Link");
    if (!row.damage.isEmpty())
        marks << tr("Damaged: %1").arg(row.damage);
    return marks.join(QStringLiteral(", "));
}

QString extents(const QList<qv::storage_extent>& extents, int max_lines)
{
    const QLocale locale;
    QStringList lines;
    for (const qv::storage_extent& extent : extents) {
        // The test comes before a line is added, so a list of exactly max_lines extents gets no
        // closing line; ten extents with a limit of 8 give 8 lines and "and 2 more".
        if (lines.size() == max_lines) {
            lines << tr("and %n more", static_cast<int>(extents.size() - max_lines));
            break;
        }
        lines << tr("space %1: offset %2 (0x%3), %4")
                     .arg(extent.space)
                     .arg(locale.toString(static_cast<qulonglong>(extent.offset)))
                     .arg(extent.offset, 0, 16)
                     .arg(size(extent.length));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace details_text

namespace {

// The words for the facts that the disk plug-in names after its libraries.
QString fact_label(const QString& name)
{
    // The table holds the source words, only marked for translation; tr() looks them up at each
    // call, so the static table does not fix the language of the first call.
    static const struct {
        const char* name;
        const char* label;
    } labels[] = {{"format", QT_TRANSLATE_NOOP("details_text", "Format")},
                  {"md5", QT_TRANSLATE_NOOP("details_text", "Stored MD5")},
                  {"sha1", QT_TRANSLATE_NOOP("details_text", "Stored SHA-1")},
                  {"case_number", QT_TRANSLATE_NOOP("details_text", "Case number")},
                  {"evidence_number", QT_TRANSLATE_NOOP("details_text", "Evidence number")},
                  {"examiner_name", QT_TRANSLATE_NOOP("details_text", "Examiner")},
                  {"description", QT_TRANSLATE_NOOP("details_text", "Description")},
                  {"notes", QT_TRANSLATE_NOOP("details_text", "Notes")},
                  {"acquiry_date", QT_TRANSLATE_NOOP("details_text", "Acquired")},
                  {"acquiry_software", QT_TRANSLATE_NOOP("details_text", "Acquired with")},
                  {"backing_file", QT_TRANSLATE_NOOP("details_text", "Backing file")},
                  {"media_size", QT_TRANSLATE_NOOP("details_text", "Media size")}};
    for (const auto& known : labels) {
        if (name == QLatin1String(known.name))
            return tr(known.label);
    }
    // A name not in the table is made readable instead of being dropped: "sector_size" becomes
    // "Sector size".
    QString words = name;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

// A size in the words the details give every size; any other fact as the plug-in gives it.
QString fact_value(const qv::image_fact& fact)
{
    bool number = false;
    // number turns false when the value is not a whole number that fits, and the text is then
    // shown unchanged.
    const qulonglong bytes = fact.value.toULongLong(&number);
    return fact.name == QLatin1String("media_size") && number ? details_text::size(bytes)
                                                               : fact.value;
}

} // namespace

namespace details_text {

QString image_facts(const QList<qv::image_fact>& facts)
{
    QStringList lines;
    // Both strings go into one arg() call, which fills the markers in a single pass: a value that
    // itself contains "%1" stays as it is.
    for (const qv::image_fact& fact : facts)
        lines << QStringLiteral("%1: %2").arg(fact_label(fact.name), fact_value(fact));
    return lines.join(QLatin1Char('\n'));
}

} // namespace details_text
