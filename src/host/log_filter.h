// Which lines of the explorer's log a user does not need to see.
#pragma once

#include <QString>

// True for the engine's routine and technical lines: plug-ins loading and unloading, the tree
// reading a folder, the echo of a jump's path, an exception's trace with its source location.
// Everything else (what cannot be read, in words, what a plug-in reports, a refused call) is
// not routine.
bool is_routine_log_line(const QString& line);
