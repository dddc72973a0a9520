// A handle on the process-wide background worker, and the operations it launches.
//
// The worker runs one operation at a time on its own thread. The first live handle starts the
// thread; destroying the last one waits for the running operation to end and then for the thread.
// An operation that waits for the UI thread (ui_call) keeps serving operations that the UI thread
// pushes meanwhile, so operations nest; cancel() reaches the innermost one.
//
// A handle outlives none of its operations' effects: end_operations() ends what it launched, and
// an end notice that arrives after the handle has gone is dropped.
#pragma once

#include "threading/bkg_op.h"
#include "threading/bkg_op_cb.h"
#include "threading/cancel_token.h"
#include "threading/escaped_exception.h"
#include "threading/ui_post.h"

#include <memory>
#include <utility>

class bkg_thrd_use {
public:
    // op_cb, if not null, is told on the UI thread of the end of every operation that this handle
    // launches, while the handle lives. Not owned; it must outlive the handle.
    explicit bkg_thrd_use(bkg_op_cb* op_cb = nullptr);
    ~bkg_thrd_use();
    bkg_thrd_use(const bkg_thrd_use&) = delete;
    bkg_thrd_use& operator=(const bkg_thrd_use&) = delete;

    template <class F>
    class bkg_opT;

    // Runs call(cancel_token&) on the worker. call is copied here, on the UI thread, and destroyed
    // on the worker after it has run; Qt 6 shares string and list storage with atomic reference
    // counts, so values it carries need no deep copy to cross. UI thread only.
    // An operation that cannot be made or handed over is not counted: it never ends, and the
    // handle stays free for the next.
    template <class F>
    void launch(F call)
    {
        auto op = std::make_unique<bkg_opT<F>>(std::move(call), state);
        ++state->in_flight;
        try {
            push(std::move(op));
        } catch (...) {
            --state->in_flight;
            throw;
        }
    }

    // Hands op to the worker, which owns it from here on; when that fails (exhausted memory), op
    // is deleted and the worker stays as it was. Blocks while an operation runs that is not
    // waiting for the UI thread. UI thread only.
    void push(std::unique_ptr<impl::bkg_op> op);
    // Asks the innermost running operation to stop; does nothing when none runs. UI thread only.
    void cancel();
    // True from a launch until the end notice of every launched operation has been delivered on
    // the UI thread: while it is true, what the operations posted may still arrive. UI thread.
    bool busy() const { return state->in_flight > 0; }
    // Ends the operations that this handle launched (and whatever runs nested inside them):
    // each is cancelled and waited for, and a wait of theirs for the UI thread is answered with
    // its default result. Blocks the UI thread until then. UI thread only.
    void end_operations();
    // Serves operations on the calling thread until release() is called. Never on the UI thread,
    // which would wait for itself.
    void wait();
    // Ends the innermost wait(). UI thread, when the call that the waiting thread awaits is done.
    void release();

    // A handle for a thread about to wait(): counted only while the worker has users. Null when
    // the worker's last handle is being destroyed, which blocks the UI thread until the running
    // operation ends, so that nobody could answer the wait. The caller owns the handle.
    static std::unique_ptr<bkg_thrd_use> join();

    // True once the innermost running operation has been asked to stop; false while none runs.
    // Any thread: a plug-in's long wait inside an operation asks it.
    static bool innermost_cancelled();

private:
    // What the operations of a handle share with it; UI thread only.
    struct launcher {
        bkg_op_cb* op_cb;
        int in_flight = 0; // launched, end notice not yet delivered
        bool alive = true; // false once the handle has gone
    };

    struct counted_tag {};
    explicit bkg_thrd_use(counted_tag);

    std::shared_ptr<launcher> state;
};

template <class F>
class bkg_thrd_use::bkg_opT : public impl::bkg_op {
public:
    bkg_opT(F bound_call, std::shared_ptr<launcher> launched_by)
        : call(std::move(bound_call)), origin(std::move(launched_by))
    {
    }

    void run() override
    {
        try {
            call(cancel_token);
        } catch (...) {
            // Calls catch their own failures; one that does not still ends its operation.
            QV_TRACE_ESCAPED_EXCEPTION();
        }
        ui_post([origin = origin] {
            if (!origin->alive)
                return;
            --origin->in_flight;
            if (origin->op_cb)
                origin->op_cb->done();
        });
    }

    // The token stays set until the operation is deleted; a call that has already returned
    // ignores it.
    void cancel() override { cancel_token.cancel(); }
    bool cancel_requested() const override { return cancel_token.is_cancelled(); }

private:
    F call;
    ::cancel_token cancel_token;
    std::shared_ptr<launcher> origin; // the launching handle's state, touched on the UI thread
};
