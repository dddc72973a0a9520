// The local time zone named once at start, so that time conversions do not look at its file.
#pragma once

// With TZ unset, the C library takes the zone from zone_file and looks at that file again (a
// stat at least) on every tzset() and mktime(), which archive readers call once per entry. When
// TZ is unset and zone_file can be read, TZ becomes ":" + zone_file: the same zone, read once.
// A TZ that is set, empty included, is left as it is, and so is an unset one when there is no
// such file (the library then takes UTC, as it would have).
void name_system_time_zone(const char* zone_file = "/etc/localtime");
