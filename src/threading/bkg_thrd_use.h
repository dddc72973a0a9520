// A handle on the process-wide background worker, and the operations it launches.
//
// The worker runs one operation at a time on its own thread. The first live handle starts the
// thread; destroying the last one waits for the running operation to end and then for the thread.
// An operation that waits for the UI thread (ui_call) keeps serving operations that the UI thread
// pushes meanwhile, so operations nest; cancel() reaches the innermost one.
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
    // launches. Not owned; it must outlive those operations.
    explicit bkg_thrd_use(bkg_op_cb* op_cb = nullptr);
    ~bkg_thrd_use();
    bkg_thrd_use(const bkg_thrd_use&) = delete;
    bkg_thrd_use& operator=(const bkg_thrd_use&) = delete;

    template <class F>
    class bkg_opT;

    // Runs call(cancel_token&) on the worker. call is copied here, on the UI thread, and destroyed
    // on the worker after it has run; Qt 6 shares string and list storage with atomic reference
    // counts, so values it carries need no deep copy to cross. UI thread only.
    template <class F>
    void launch(F call)
    {
        push(std::make_unique<bkg_opT<F>>(std::move(call), op_cb));
    }

    // Hands op to the worker, which owns it from here on. Blocks while an operation runs that is
    // not waiting for the UI thread. UI thread only.
    void push(std::unique_ptr<impl::bkg_op> op);
    // Asks the innermost running operation to stop; does nothing when none runs. UI thread only.
    void cancel();
    // Serves operations on the calling thread until release() is called. Never on the UI thread,
    // which would wait for itself.
    void wait();
    // Ends the innermost wait(). UI thread, when the call that the waiting thread awaits is done.
    void release();

    // A handle for a thread about to wait(): counted only while the worker has users. Null when
    // the worker's last handle is being destroyed, which blocks the UI thread until the running
    // operation ends, so that nobody could answer the wait. The caller owns the handle.
    static std::unique_ptr<bkg_thrd_use> join();

private:
    struct counted_tag {};
    explicit bkg_thrd_use(counted_tag);

    bkg_op_cb* op_cb;
};

template <class F>
class bkg_thrd_use::bkg_opT : public impl::bkg_op {
public:
    bkg_opT(F bound_call, bkg_op_cb* callback)
        : call(std::move(bound_call)), op_cb(callback)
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
        if (op_cb)
            ui_post([cb = op_cb] { cb->done(); });
    }

    // The token stays set until the operation is deleted; a call that has already returned
    // ignores it.
    void cancel() override { cancel_token.cancel(); }

private:
    F call;
    ::cancel_token cancel_token;
    bkg_op_cb* op_cb;
};
