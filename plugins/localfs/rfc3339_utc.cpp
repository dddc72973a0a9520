/*
 * Breaks a time down in UTC and prints it in one of two fixed forms, with or without hundredths of
 * a second.
 */
#include "rfc3339_utc.h"

#include <cstdio>

std::string rfc3339_utc(const timespec& time)
{
    tm utc;
    if (!gmtime_r(&time.tv_sec, &utc))
        return {};
    const int year = utc.tm_year + 1900;
    if (year < 0 || year > 9999)
        return {};
    const bool fraction_valid = time.tv_nsec >= 0 && time.tv_nsec < 1000000000;
    // Integer division cuts rather than rounds: 129,999,999 ns gives 12, printed as ".12";
    // 9,999,999 ns gives 0, which selects the form without a fraction.
    const long hundredths = fraction_valid ? time.tv_nsec / 10000000 : 0;
    char text[32];
    const int length = hundredths
        ? std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%02ldZ", year,
                        utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                        hundredths)
        : std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", year,
                        utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return std::string(text, static_cast<std::size_t>(length));
}
