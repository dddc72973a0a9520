/*
 * Writes text and newline in one call; a NUL inside the line ends the output there.
 */
#include "print_line.h"

void print_line(FILE* stream, const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stream);
}
