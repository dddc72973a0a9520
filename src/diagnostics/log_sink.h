// Where the component's diagnostic text goes: the current sink of the calling thread.
//
// Each thread has its own current sink (null at first, which drops every trace). Entry points
// install their owner's sink with scoped_sink for the length of a call; scopes nest and each
// restores exactly what it found, so the host's sink is never current on the worker thread.
#pragma once

#include <qv/item.h>

class scoped_sink {
public:
    explicit scoped_sink(qv::client_callbacks* sink);
    ~scoped_sink();
    scoped_sink(const scoped_sink&) = delete;
    scoped_sink& operator=(const scoped_sink&) = delete;

private:
    qv::client_callbacks* previous_;
};

// The calling thread's current sink, or null.
qv::client_callbacks* current_sink();

// Passes text unchanged to the current sink; does nothing without one.
void trace(const char* text);

// Writes "Exception in <file>(<line>): <what>\n" to the current sink.
void trace_exception(const char* file, int line, const char* what);

// Writes text to sink one line per call, with prefix in a call of its own before every line that
// begins a new line of output. at_line_start carries that state from one call to the next.
void trace_lines(qv::client_callbacks* sink, const char* prefix, const char* text,
                 bool& at_line_start);


// The exception trace of a catch site, naming the site's own source file and line.
#define QV_TRACE_EXCEPTION(e) ::trace_exception(__FILE__, __LINE__, (e).what())

// The exception trace of a catch site that the host's log knows by the name of its module (site,
// one of catch_site's names) rather than by the file that holds the handler: hosts and their
// users read these names, and they stay when code moves between files.
#define QV_TRACE_EXCEPTION_AS(site, e) ::trace_exception(site, __LINE__, (e).what())

namespace catch_site {
// The explorer widget: its creation, entry points and operations.
inline constexpr char widget[] = "qv/widget/widget.cpp";
// The tree's rows: reading and making a row's children.
inline constexpr char rows[] = "qv/widget/lvi.cpp";
// The plug-in host, the wrappers of the plug-ins' items included.
inline constexpr char plugins[] = "qv/engine/plugins.cpp";
} // namespace catch_site
