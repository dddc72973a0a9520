/*
 * Writes a byte count in the current locale, as whole bytes below 1024 and otherwise scaled to a
 * larger unit with one decimal.
 */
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

    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    constexpr int last_unit = sizeof units / sizeof units[0] - 1;
    double value = static_cast<double>(size) / 1024;
    // Index 0 is already KB because the first division is done: 1536 becomes 1.5 and stays here.
    int unit = 0;
    // Step up already when one decimal would round to 1024.0: 1048575 bytes is "1.0 MB".
    while (value >= 1023.95 && unit < last_unit) {
        value /= 1024;
        ++unit;
    }
    return locale.toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}
