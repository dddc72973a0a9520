#include "threading/escaped_exception.h"

#include "diagnostics/log_sink.h"

#include <QtGlobal>

#include <exception>

namespace {

void report(const char* file, int line, const char* what) noexcept
{
    qWarning("Exception in %s(%d): %s", file, line, what);
    try {
        trace_exception(file, line, what);
    } catch (...) {
        // The sink failed as well; the warning above already says what happened.
    }
}

} // namespace

void trace_escaped_exception(const char* file, int line) noexcept
{
    try {
        throw;
    } catch (const std::exception& e) {
        report(file, line, e.what());
    } catch (...) {
        report(file, line, "unknown exception");
    }
}
