// What a thread waiting in ui_call shares with the call it carried to the UI thread.
#pragma once

#include <utility>

namespace impl {

// The end of one wait for the UI thread. It ends exactly once: when the carried call has run,
// when its event is destroyed undelivered, or when the widget that the waiting operation serves
// gives the answer up because it is being destroyed. Its state is touched on the UI thread only;
// the waiting thread reads the result after the release, which the worker's semaphores order.
class ui_wait {
public:
    ui_wait() = default;
    ui_wait(const ui_wait&) = delete;
    ui_wait& operator=(const ui_wait&) = delete;

    // Ends the wait with whatever result has been given (the default one if none). Later calls
    // do nothing. UI thread.
    void release();
    bool released() const { return released_; }

protected:
    ~ui_wait() = default;

private:
    bool released_ = false;
};

// A wait for a result of type R, default-constructed until the UI thread gives one.
template <class R>
class ui_answer final : public ui_wait {
public:
    // Stores value and ends the wait, unless the wait has already ended. UI thread.
    void give(R value)
    {
        if (released())
            return;
        result_ = std::move(value);
        release();
    }
    // The waiting thread's copy, once the wait has ended.
    R take() { return std::move(result_); }

private:
    R result_{};
};

} // namespace impl
