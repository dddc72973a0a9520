/*
 * Turns the plug-in's call log into a list of lines.
 */
#include "fixture_probe.h"

QStringList fixture_probe::log() const
{
    return QString::fromUtf8(call_log()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
