/*
 * Keeps the slot as a mutex-guarded flag, with a condition variable for blocked takers.
 */
#include "threading/binary_semaphore.h"

binary_semaphore::binary_semaphore(bool taken)
    : taken_(taken)
{
}

void binary_semaphore::take()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The flag is tested again after each wakeup, which may be spurious or come after try_take()
    // took the slot.
    freed_.wait(lock, [this] { return !taken_; });
    taken_ = true;
}

bool binary_semaphore::try_take()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (taken_)
        return false;
    taken_ = true;
    return true;
}

void binary_semaphore::give()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        taken_ = false;
    }
    freed_.notify_one();
}
