// Modification times: the RFC 3339 text that plug-ins report, and the "Modified" cell's text.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The instant that text ("2010-05-17T10:20:30Z", "2010-05-17T10:20:30.25+02:00") denotes, in
// UTC. Accepted: date and time with two-digit fields, an optional fraction of exactly two digits
// (hundredths), and 'Z' or a "+hh:mm"/"-hh:mm" offset. Throws std::invalid_argument, with one of
// "time is not RFC3339 compliant", "cannot parse time using sscanf", "cannot parse secfrac" or
// "cannot parse time offset using sscanf", when text has another form. A text of the right form
// whose numbers name no real date or time (month 13, second 60) gives the null QDateTime: such a
// row shows no time and sorts with the rows that have none, before every valid time.
QDateTime parse_rfc3339(const char* text);

// The cell text of a UTC time in the local standard time (the zone's offset without daylight
// saving, in summer as in winter): the system locale's short date and time, always with a
// four-digit year and with seconds. Empty for an invalid value. The zone is read once, at the
// first call; a program that changes TZ afterwards calls tzset() for the new zone to show.
QString display_text(const QDateTime& utc);

// The format that display_text uses for locale: its short date and time formats, a two-digit
// year widened to four digits and seconds added after the minutes where they are missing.
QString cell_format(const QLocale& locale);
