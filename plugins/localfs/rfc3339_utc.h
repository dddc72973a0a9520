// Modification times as the explorer's timestamp parser accepts them.
#pragma once

#include <ctime>
#include <string>

// "YYYY-MM-DDTHH:MM:SSZ", or "YYYY-MM-DDTHH:MM:SS.hhZ" when the time has hundredths of a second
// (finer parts are cut off; a nanosecond count outside 0 to 999,999,999, which a damaged image or
// archive may hold, gives whole seconds). Empty for a time outside the years 0 to 9999, which the
// four-digit form cannot hold: the explorer would refuse the whole row for such a text.
std::string rfc3339_utc(const timespec& time);
