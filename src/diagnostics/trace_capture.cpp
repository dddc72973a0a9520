#include "diagnostics/trace_capture.h"

#include <algorithm>
#include <cstring>

namespace {
// The innermost capture of the thread; one slot per thread, as for the log sink.
thread_local trace_capture* innermost = nullptr;
} // namespace

trace_capture::trace_capture()
    : previous_(innermost), text_(previous_ ? previous_->text_ : &own_)
{
    innermost = this;
}

trace_capture::~trace_capture()
{
    innermost = previous_;
}

void trace_capture::keep(const char* text)
{
    if (!innermost || !text)
        return;
    std::string& kept = *innermost->text_;
    kept.append(text, std::min(std::strlen(text), limit - std::min(limit, kept.size())));
}
