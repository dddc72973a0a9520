// Values on their way from a background operation to the UI thread, kept by their receiver.
//
// A posted call that is dropped because its target has gone would destroy what it carries
// whenever Qt gets round to it, which may be after the objects those values depend on (a
// plug-in's enumerator after its engine). Put here instead, such a value is owned by the target:
// the posted call carries a ticket, and what never arrives goes with the box.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

template <class T>
class handover_box {
public:
    handover_box() = default;
    handover_box(const handover_box&) = delete;
    handover_box& operator=(const handover_box&) = delete;

    // Keeps value and returns its ticket. Any thread.
    std::uint64_t put(T value)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::uint64_t ticket = next_++;
        values_.emplace(ticket, std::move(value));
        return ticket;
    }

    // The value of ticket, which leaves the box; nothing if it has been taken. Any thread.
    std::optional<T> take(std::uint64_t ticket)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = values_.find(ticket);
        if (found == values_.end())
            return std::nullopt;
        std::optional<T> value(std::move(found->second));
        values_.erase(found);
        return value;
    }

private:
    std::mutex mutex_;
    std::uint64_t next_ = 0;
    std::map<std::uint64_t, T> values_;
};
