#include "diagnostics/baselib.h"

#include <QCoreApplication>
#include <QLocale>

QString GetFormattedSize(unsigned long long size, bool, bool)
{
    const QLocale locale;
    if (size == 1)
        return QCoreApplication::translate("baselib", "1 byte");
    if (size < 1024)
        return QCoreApplication::translate("baselib", "%1 bytes").arg(locale.toString(size));

    // Binary units with their binary names, as partitions are sized and as the disk plug-in
    // names them: "4 MiB" in a partition's name and its size cell read alike.
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    constexpr int last_unit = sizeof units / sizeof units[0] - 1;
    double value = static_cast<double>(size) / 1024;
    int unit = 0;
    // Step up already when one decimal would round to 1024.0: 1048575 bytes is "1.0 MB".
    while (value >= 1023.95 && unit < last_unit) {
        value /= 1024;
        ++unit;
    }
    return locale.toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}
