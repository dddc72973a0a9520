#include "diagnostics/log_sink.h"

#include <boost/format.hpp>

#include <cstring>
#include <string>

namespace {
// One slot per thread: the UI thread's and the worker's installations never meet.
thread_local qv::client_callbacks* current = nullptr;
} // namespace

scoped_sink::scoped_sink(qv::client_callbacks* sink) : previous_(current)
{
    current = sink;
}

scoped_sink::~scoped_sink()
{
    current = previous_;
}

qv::client_callbacks* current_sink()
{
    return current;
}

void trace(const char* text)
{
    if (current)
        current->trace(text);
}

void trace_exception(const char* file, int line, const char* what)
{
    if (!current)
        return;
    // A fresh formatter each time: this runs only on failure paths, and what() stays an
    // argument, so a '%' in it is written as it stands.
    const std::string text =
        (boost::format("Exception in %1%(%2%): %3%\n") % file % line % what).str();
    current->trace(text.c_str());
}

void trace_lines(qv::client_callbacks* sink, const char* prefix, const char* text,
                 bool& at_line_start)
{
    if (!sink || !text || !*text)
        return;
    for (;;) {
        if (at_line_start)
            sink->trace(prefix);
        const char* line_end = std::strchr(text, '\n');
        if (!line_end || line_end[1] == '\0') {
            sink->trace(text);
            at_line_start = line_end != nullptr;
            return;
        }
        const std::string line(text, line_end + 1);
        sink->trace(line.c_str());
        at_line_start = true;
        text = line_end + 1;
    }
}

