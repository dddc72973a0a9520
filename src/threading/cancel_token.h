// The flag by which the user asks a running background operation to stop.
//
// Set on the UI thread, tested by the operation at its own checkpoints, which then throw
// `cancelled`; nothing interrupts an operation from outside. Once set it stays set, so a second
// request is harmless.
#pragma once

#include <atomic>

class cancel_token {
public:
    cancel_token() = default;
    cancel_token(const cancel_token&) = delete;
    cancel_token& operator=(const cancel_token&) = delete;

    void cancel() noexcept { cancelled_.store(true); }
    bool is_cancelled() const noexcept { return cancelled_.load(); }

private:
    std::atomic<bool> cancelled_{false};
};
