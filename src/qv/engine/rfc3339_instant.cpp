#include "qv/engine/rfc3339_instant.h"

namespace {

// Reads a text from its front; every read stops at the first character it does not take, so a
// read never passes the terminating NUL.
class text_reader {
public:
    explicit text_reader(const char* text) : at_(text) {}

    // The number that the next count characters spell, or -1 when one of them is no digit.
    int number(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i, ++at_) {
            if (*at_ < '0' || *at_ > '9')
                return -1;
            value = value * 10 + (*at_ - '0');
        }
        return value;
    }
    // The nanoseconds of a run of one or more digits; false when no digit is next.
    bool fraction(unsigned int* nanoseconds)
    {
        if (*at_ < '0' || *at_ > '9')
            return false;
        unsigned int value = 0, scale = 100000000;
        for (; *at_ >= '0' && *at_ <= '9'; ++at_, scale /= 10)
            value += static_cast<unsigned int>(*at_ - '0') * scale;
        *nanoseconds = value;
        return true;
    }
    bool skip(char c)
    {
        if (*at_ != c)
            return false;
        ++at_;
        return true;
    }
    bool at_end() const { return *at_ == '\0'; }

private:
    const char* at_;
};

struct date_time {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    unsigned int nanoseconds = 0;
    int offset_minutes = 0; // local time minus UTC
};

bool read_offset(text_reader& text, date_time& fields)
{
    if (text.skip('Z'))
        return true;
    const bool east = text.skip('+');
    if (!east && !text.skip('-'))
        return false;
    const int hours = text.number(2);
    if (hours < 0 || hours > 23 || !text.skip(':'))
        return false;
    const int minutes = text.number(2);
    if (minutes < 0 || minutes > 59)
        return false;
    fields.offset_minutes = (east ? 1 : -1) * (hours * 60 + minutes);
    return true;
}

bool read_fields(text_reader& text, date_time& fields)
{
    fields.year = text.number(4);
    if (fields.year < 0 || !text.skip('-'))
        return false;
    fields.month = text.number(2);
    if (fields.month < 0 || !text.skip('-'))
        return false;
    fields.day = text.number(2);
    if (fields.day < 0 || !text.skip('T'))
        return false;
    fields.hour = text.number(2);
    if (fields.hour < 0 || !text.skip(':'))
        return false;
    fields.minute = text.number(2);
    if (fields.minute < 0 || !text.skip(':'))
        return false;
    fields.second = text.number(2);
    if (fields.second < 0)
        return false;
    if (text.skip('.') && !text.fraction(&fields.nanoseconds))
        return false;
    return read_offset(text, fields) && text.at_end();
}

bool is_leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

bool names_a_real_time(const date_time& fields)
{
    return fields.month >= 1 && fields.month <= 12 && fields.day >= 1
        && fields.day <= days_in_month(fields.year, fields.month) && fields.hour <= 23
        && fields.minute <= 59 && fields.second <= 59;
}

// Days from 1970-01-01 to the date in the proleptic Gregorian calendar (negative before it),
// without the C library: timegm would be no better, and mktime depends on the zone.
long long days_since_epoch(int year, int month, int day)
{
    const long long y = month <= 2 ? year - 1 : year;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long year_of_era = y - era * 400;
    const long long day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100
        + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

} // namespace

bool rfc3339_instant(const char* text, qv::instant* at)
{
    if (!text)
        return false;
    text_reader reader(text);
    date_time fields;
    if (!read_fields(reader, fields) || !names_a_real_time(fields))
        return false;
    const long long days = days_since_epoch(fields.year, fields.month, fields.day);
    const long long local_seconds =
        days * 86400 + fields.hour * 3600 + fields.minute * 60 + fields.second;
    at->seconds = local_seconds - fields.offset_minutes * 60LL;
    at->nanoseconds = fields.nanoseconds;
    return true;
}
