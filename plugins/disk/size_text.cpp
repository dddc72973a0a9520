/*
 * Writes a byte count in the largest unit that fits into it, without decimals when it divides
 * evenly.
 */
#include "size_text.h"

#include <cstdio>

std::string size_text(unsigned long long bytes)
{
    static const char* const units[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    int unit = 0;
    unsigned long long whole = bytes;
    while (whole >= 1024 && unit < 6) {
        whole /= 1024;
        ++unit;
    }
    // 1610612736 bytes reach unit 3, scale 1073741824; the division leaves a remainder, so the
    // text is "1.5 GiB".
    const unsigned long long scale = 1ull << (10 * unit);
    char text[32];
    if (bytes % scale == 0)
        std::snprintf(text, sizeof text, "%llu %s", whole, units[unit]);
    else
        std::snprintf(text, sizeof text, "%.1f %s", static_cast<double>(bytes) / scale,
                      units[unit]);
    return text;
}
