// The last line of defence where the threading layer runs someone else's code: a background
// operation's call, or a call carried to the UI thread. Both are meant to catch their own
// failures; one that does not must neither end the process nor leave a thread waiting forever.
#pragma once

// Writes the exception trace of the exception being handled, naming the catch site, to the
// calling thread's current sink, and as a Qt warning, so that it is never lost without a sink.
// Call only inside a catch block.
void trace_escaped_exception(const char* file, int line) noexcept;

#define QV_TRACE_ESCAPED_EXCEPTION() ::trace_escaped_exception(__FILE__, __LINE__)
