// Calls posted to the UI thread without waiting for them.
#pragma once

#include "threading/ui_proc.h"

#include <utility>

namespace impl {

template <class F>
class ui_procT : public ui_proc {
public:
    explicit ui_procT(F bound_call) : call(std::move(bound_call)) {}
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
