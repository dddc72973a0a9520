// A background operation as the worker sees it.
#pragma once

namespace impl {

class bkg_op {
public:
    virtual ~bkg_op() = default;
    // Runs the whole operation on the serving thread; must not throw.
    virtual void run() = 0;
    // Asks the running operation to stop at its next checkpoint; called on the UI thread while
    // run() may be under way on another.
    virtual void cancel() = 0;
    // True once cancel() has been called; any thread.
    virtual bool cancel_requested() const = 0;
};

} // namespace impl
