// What the plug-ins report during one piece of work on a thread, kept beside the log.
//
// A capture lives for the length of a read (the rows' children, say): the text that plug-ins
// trace on the same thread meanwhile still reaches the log, and the capture also keeps it, so
// that the reader can show why a read gave nothing next to what was read. Captures nest: one made
// while another is alive on the thread belongs to the same piece of work and shares its text.
#pragma once

#include <cstddef>
#include <string>

class trace_capture {
public:
    trace_capture();
    ~trace_capture();
    trace_capture(const trace_capture&) = delete;
    trace_capture& operator=(const trace_capture&) = delete;

    // The plug-ins' text since the outermost capture of the thread began, as they wrote it, up
    // to limit bytes: a plug-in that traces every entry of a large listing fills the log, not
    // the memory.
    const std::string& text() const { return *text_; }
    static constexpr std::size_t limit = 64 * 1024;

    // Called where a plug-in's text enters the component: kept when a capture is alive on the
    // calling thread, dropped otherwise.
    static void keep(const char* text);

private:
    trace_capture* previous_;
    std::string own_;    // the outermost capture's text
    std::string* text_;  // own_, or the outermost capture's
};
