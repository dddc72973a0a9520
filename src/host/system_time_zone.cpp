/*
 * Sets TZ to the zone file's path unless TZ exists or the file is unreadable.
 */
#include "system_time_zone.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

void name_system_time_zone(const char* zone_file)
{
    if (std::getenv("TZ") || access(zone_file, R_OK) != 0)
        return;
    setenv("TZ", (':' + std::string(zone_file)).c_str(), 0);
}
