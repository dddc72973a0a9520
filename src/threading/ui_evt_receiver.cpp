#include "threading/ui_evt_receiver.h"

#include "threading/escaped_exception.h"
#include "threading/handover_annotation.h"
#include "threading/ui_proc.h"

ui_evt_receiver& ui_evt_receiver::instance()
{
    // Built on first use, so that no other file's static initialisation can meet it unbuilt, and
    // destroyed when the library is unloaded.
    static ui_evt_receiver receiver;
    return receiver;
}

namespace {
// Also built when the library is loaded, on the loading thread: an object receives its events on
// the thread where it was made, so the first post, which comes from the worker, must not be the
// one that builds it.
const ui_evt_receiver& built_at_load = ui_evt_receiver::instance();
} // namespace

void ui_evt_receiver::customEvent(QEvent* e)
{
    accept_handover(e);
    try {
        static_cast<impl::ui_proc*>(e)->run();
    } catch (...) {
        // Nothing else on the UI thread would catch it; a ui_call's waiting thread has already
        // been released with the default result.
        QV_TRACE_ESCAPED_EXCEPTION();
    }
}
