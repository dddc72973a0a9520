/*
 * Matches an absolute .so path at the line's start, after an optional load or unload notice, and
 * drops only its folders.
 */
#include "plugin_names.h"

#include <QRegularExpression>

QString with_plugin_file_names(const QString& line)
{
    static const QRegularExpression library(
        QStringLiteral("^((?:un)?loaded plugin )?/(?:[^/\\n]*/)*([^/\\n]*\\.so)(> |$)"));
    const QRegularExpressionMatch match = library.match(line);
    if (!match.hasMatch())
        return line;
    return match.captured(1) + match.captured(2) + line.mid(match.capturedEnd(2));
}
