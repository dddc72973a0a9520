// Calls posted to the UI thread without waiting for them.
#pragma once

#include "threading/handover_annotation.h"
#include "threading/ui_proc.h"

#include <QObject>
#include <QPointer>

#include <utility>

namespace impl {

template <class F>
class ui_procT : public ui_proc {
public:
    explicit ui_procT(F bound_call) : call(std::move(bound_call)) {}
    // Also when Qt deletes the event undelivered: the carried values go on this thread.
    ~ui_procT() override { accept_handover(this); }
    void run() override { call(); }

private:
    F call;
};

} // namespace impl

// Runs call() on the UI thread and returns at once; the caller learns nothing of its end. call is
// copied here and destroyed on the UI thread; Qt 6 shares string and list storage with atomic
// reference counts, so the values it carries need no deep copy to cross. call must catch its own
// failures: one that escapes is only traced.
template <class F>
void ui_post(F call)
{
    post(new impl::ui_procT<F>(std::move(call)));
}

// ui_post for a call that needs target (a widget, a dialog): dropped if target has been destroyed
// by the time the call would run. target must be alive when this is called.
template <class F>
void ui_post_for(QObject* target, F call)
{
    ui_post([target = QPointer<QObject>(target), call = std::move(call)]() mutable {
        if (target)
            call();
    });
}
