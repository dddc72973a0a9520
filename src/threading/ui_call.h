// Calls run on the UI thread while the calling thread waits for their result.
#pragma once

#include "threading/bkg_thrd_use.h"
#include "threading/ui_proc.h"

#include <memory>
#include <utility>

namespace impl {

// Ends the wait of the thread blocked in ui_call, also when the call throws.
class release_waiting_thread {
public:
    release_waiting_thread() = default;
    release_waiting_thread(const release_waiting_thread&) = delete;
    release_waiting_thread& operator=(const release_waiting_thread&) = delete;
    ~release_waiting_thread();
};

template <class F, class R>
class ui_procTR : public ui_proc {
public:
    // result points into the frame of the waiting thread, which stays alive until the release.
    ui_procTR(F bound_call, R* result_var) : call(std::move(bound_call)), result(result_var) {}

    void run() override
    {
        const release_waiting_thread release;
        *result = call();
    }

private:
    F call;
    R* result;
};

} // namespace impl

// Runs call() on the UI thread and returns its result. The calling thread serves background
// operations that the UI thread pushes meanwhile (so a dialog can run operations of its own), and
// they end before this returns. Meant for background operations; on the UI thread itself, which
// would wait for itself, it calls call() directly.
//
// From another thread it returns a default-constructed R if call throws (which is traced), and
// without running call while the worker's last handle is being destroyed (the UI thread is then
// blocked until the operation ends and could not answer).
//
// call is copied here and destroyed on the UI thread; Qt 6 shares string and list storage with
// atomic reference counts, so the values it carries need no deep copy to cross. Pointers it
// carries into the caller's frame are written on the UI thread before the release and may be read
// here after it.
template <class R, class F>
R ui_call(F call)
{
    if (on_ui_thread())
        return call();
    R result{};
    const std::unique_ptr<bkg_thrd_use> waiting = bkg_thrd_use::join();
    if (!waiting)
        return result;
    post(new impl::ui_procTR<F, R>(std::move(call), &result));
    waiting->wait();
    return result;
}
