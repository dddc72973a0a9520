// The host's lines on standard output and standard error.
#pragma once

#include <QString>

#include <cstdio>

// line and a line end to stream, in UTF-8.
void print_line(FILE* stream, const QString& line);
