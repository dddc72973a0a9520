/*
 * Converts calendar times to 100 ns counts since 1601 and sets such counts on an open descriptor.
 * SystemTimeToFileTime checks the fields, counts the days from 1970, shifts the sum to the 1601
 * epoch and splits the 64-bit result into two halves. SetFileTime joins the halves again and goes
 * back to seconds and nanoseconds since 1970 for futimens. Both report failure by returning FALSE
 * with the last error set.
 */
#include "platform/win32_time.h"

#include "platform/win32_handle.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>

namespace {

constexpr std::int64_t ticks_per_second = 10'000'000; // FILETIME counts 100 ns
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t seconds_1601_to_1970 = 11'644'473'600;

bool is_leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1..12, since it indexes the table directly.
int days_in_month(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

bool in_range(const SYSTEMTIME& t)
{
    // The month is tested before days_in_month uses it as an index, so the order of these tests
    // matters. The upper year keeps the tick count within a signed 64-bit integer.
    return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1
           && t.wDay <= days_in_month(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60
           && t.wSecond < 60 && t.wMilliseconds < 1000;
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar (negative before).
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before. For 2000-03-01 the era is 5 and the day of the era 0, giving 5 *
    // 146097 - 719468 = 11017.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    // Five months from March on have 153 days; for April the term is (153 + 2) / 5 = 31, the days
    // of March.
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

timespec to_timespec(const FILETIME* time)
{
    if (!time)
        return {0, UTIME_OMIT};
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime;
    timespec result;
    // The quotient becomes signed before the subtraction, so times before 1970 come out negative:
    // zero ticks give -11644473600 seconds.
    result.tv_sec = static_cast<time_t>(static_cast<std::int64_t>(ticks / ticks_per_second)
                                        - seconds_1601_to_1970);
    result.tv_nsec = static_cast<long>(ticks % ticks_per_second) * 100;
    return result;
}

} // namespace

BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, FILETIME* file_time)
{
    if (!system_time || !file_time || !in_range(*system_time)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const SYSTEMTIME& t = *system_time;
    // One and a half seconds into 1970 makes 11644473601 seconds here and 116444736015000000 ticks
    // below.
    const std::int64_t seconds = (days_from_civil(t.wYear, t.wMonth, t.wDay) * 24 + t.wHour) * 3600
                                 + t.wMinute * 60 + t.wSecond + seconds_1601_to_1970;
    const auto ticks = static_cast<std::uint64_t>(seconds * ticks_per_second
                                                  + t.wMilliseconds * std::int64_t{10'000});
    file_time->dwLowDateTime = static_cast<DWORD>(ticks);
    file_time->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME* creation, const FILETIME* last_access,
                 const FILETIME* last_write)
{
    // Refused before futimens runs, so the other two times stay unchanged as well.
    if (creation) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // futimens is utimensat on the descriptor: UTIME_OMIT leaves a time that is not given.
    const timespec times[2] = {to_timespec(last_access), to_timespec(last_write)};
    if (futimens(fd_from_handle(handle), times) != 0) {
        SetLastError(win32_error_from_errno(errno));
        return FALSE;
    }
    return TRUE;
}
