#include "qv/widget/rows/timestamps.h"

#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace {

[[noreturn]] void reject(const char* message)
{
    throw std::invalid_argument(message);
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// sscanf and strtoul accept blanks and signs, so each field is also checked for digits: without
// that, "10:20:3xZ" would read as 10:20:03 and a fraction "+5" as .05.
bool digits_at(const char* text, std::size_t first, std::size_t count)
{
    for (std::size_t i = first; i < first + count; ++i) {
        if (!is_digit(text[i]))
            return false;
    }
    return true;
}

void check_separators(const char* text)
{
    if (std::strlen(text) < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T'
        || text[13] != ':' || text[16] != ':')
        reject("time is not RFC3339 compliant");
}

// Hundredths of a second at position 20; returns the milliseconds.
int read_fraction(const char* text)
{
    if (!digits_at(text, 20, 2))
        reject("cannot parse secfrac");
    char* end = nullptr;
    errno = 0;
    const unsigned long hundredths = std::strtoul(text + 20, &end, 10);
    if ((hundredths == 0 && errno != 0) || end != text + 22 || hundredths > 99)
        reject("cannot parse secfrac");
    return static_cast<int>(hundredths) * 10;
}

// The zone designator at zone; returns the seconds to add to the local time to get UTC.
long long read_zone(const char* text, std::size_t zone)
{
    const char designator = text[zone];
    if (designator == 'Z') {
        if (text[zone + 1] != '\0')
            reject("time is not RFC3339 compliant");
        return 0;
    }
    if (designator != '+' && designator != '-')
        reject("time is not RFC3339 compliant");

    int hours = 0, minutes = 0;
    if (std::sscanf(text + zone + 1, "%d:%d", &hours, &minutes) < 2)
        reject("cannot parse time offset using sscanf");
    if (std::strlen(text) != zone + 6)
        reject("time is not RFC3339 compliant");
    if (!digits_at(text, zone + 1, 2) || text[zone + 3] != ':' || !digits_at(text, zone + 4, 2))
        reject("cannot parse time offset using sscanf");
    const long long offset = (hours * 60LL + minutes) * 60;
    return designator == '-' ? offset : -offset;
}

// The local zone's standard-time offset, seconds west of UTC; daylight saving is left out.
// tzset() fills it, and is called once: with TZ unset, each call would read the zone's file
// again, and a cell's text is asked for far too often for that. Who changes TZ calls tzset().
long standard_offset_west()
{
    static const bool zone_read = (tzset(), true);
    (void)zone_read;
    return timezone;
}

} // namespace

QDateTime parse_rfc3339(const char* text)
{
    check_separators(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits_at(text, 0, 4) || !digits_at(text, 5, 2) || !digits_at(text, 8, 2)
        || !digits_at(text, 11, 2) || !digits_at(text, 14, 2) || !digits_at(text, 17, 2)
        || std::sscanf(text, "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second)
               < 6)
        reject("cannot parse time using sscanf");

    int milliseconds = 0;
    std::size_t zone = 19;
    if (text[19] == '.') {
        milliseconds = read_fraction(text);
        zone = 22;
    }
    const long long to_utc = read_zone(text, zone);

    // QDateTime would turn an invalid time on a valid date into midnight: refuse both halves.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, milliseconds);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC).addSecs(to_utc);
}

QString display_text(const QDateTime& utc)
{
    if (!utc.isValid())
        return QString();
    const QDateTime standard_time = utc.addSecs(-standard_offset_west());
    static const QLocale locale = QLocale::system();
    static const QString format = cell_format(locale);
    return locale.toString(standard_time, format);
}

QString cell_format(const QLocale& locale)
{
    QString date = locale.dateFormat(QLocale::ShortFormat);
    if (!date.contains(QLatin1String("yyyy")))
        date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    QString time = locale.timeFormat(QLocale::ShortFormat);
    if (!time.contains(QLatin1Char('s')))
        time.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    return date + QLatin1Char(' ') + time;
}
