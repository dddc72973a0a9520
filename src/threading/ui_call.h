// Calls run on the UI thread while the calling thread waits for their result.
#pragma once

#include "threading/bkg_thrd_use.h"
#include "threading/handover_annotation.h"
#include "threading/ui_proc.h"
#include "threading/ui_wait.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>

namespace impl {

// Records the calling thread's wait for the worker, so that a widget being destroyed can end it.
// False when nobody will answer: the call is then not made.
bool begin_ui_wait(const std::shared_ptr<ui_wait>& wait);
void end_ui_wait();

template <class F, class R>
class ui_procTR : public ui_proc {
public:
    ui_procTR(F bound_call, std::shared_ptr<ui_answer<R>> answer)
        : call(std::move(bound_call)), answer(std::move(answer))
    {
    }
    // Undelivered (the application ends) or thrown: the waiting thread goes on with the default.
    ~ui_procTR() override
    {
        accept_handover(this); // also when Qt deletes the event without delivering it
        answer->release();
    }

    void run() override
    {
        // A wait that has been given up (its widget is being destroyed) wants no answer.
        if (!answer->released())
            answer->give(call());
    }

private:
    F call;
    std::shared_ptr<ui_answer<R>> answer;
};

} // namespace impl

// Runs call() on the UI thread and returns its result. The calling thread serves background
// operations that the UI thread pushes meanwhile (so a dialog can run operations of its own), and
// they end before this returns. Meant for background operations; on the UI thread itself, which
// would wait for itself, it calls call() directly.
//
// From another thread it returns a default-constructed R without running call while the worker's
// last handle is being destroyed, or while the widget that the operation serves is, since the UI
// thread could not answer; it also returns the default if call throws (which is traced), if the
// event is discarded undelivered, or if the wait is given up while call runs. call must therefore
// carry everything by value: the calling frame may be gone by the time call runs or returns.
// Qt 6 shares string and list storage with atomic reference counts, so carried values need no
// deep copy to cross.
template <class R, class F>
R ui_call(F call)
{
    if (on_ui_thread())
        return call();
    const std::unique_ptr<bkg_thrd_use> waiting = bkg_thrd_use::join();
    if (!waiting)
        return R{};
    auto answer = std::make_shared<impl::ui_answer<R>>();
    if (!impl::begin_ui_wait(answer))
        return R{};
    post(new impl::ui_procTR<F, R>(std::move(call), answer));
    waiting->wait();
    impl::end_ui_wait();
    return answer->take();
}

// ui_call for a call that needs target: while target lives it runs call(); once target has been
// destroyed, the default result comes back without calling.
template <class R, class F>
R ui_call_for(QObject* target, F call)
{
    return ui_call<R>([target = QPointer<QObject>(target), call = std::move(call)]() mutable {
        return target ? call() : R{};
    });
}
