// A semaphore with a single slot, the hand-over primitive of the background worker.
//
// take() blocks while the slot is taken and then takes it; give() frees it and wakes a waiter;
// giving a free semaphore leaves it free (a counting semaphore would count the extra give, and a
// later take would then not block). Built on std::mutex and std::condition_variable rather than
// Qt's mutex so that ThreadSanitizer sees every hand-over.
#pragma once

#include <condition_variable>
#include <mutex>

class binary_semaphore {
public:
    explicit binary_semaphore(bool taken);
    binary_semaphore(const binary_semaphore&) = delete;
    binary_semaphore& operator=(const binary_semaphore&) = delete;

    void take();
    // Takes the slot if it is free; never blocks. True if it was taken by this call.
    bool try_take();
    void give();

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    bool taken_;
};
