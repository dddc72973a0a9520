// The engine's client as the callbacks objects of its plug-in calls reach it.
#pragma once

#include <qv/item.h>

#include <atomic>

// Shared by an engine and every callbacks object made for it. The engine cuts it when it goes:
// blocks that outlive their engine (those a browse dialog's explorer hands to another engine's
// plug-in) keep their callbacks object, which then has no client to call.
class client_link {
public:
    explicit client_link(qv::callbacks* client) : client_(client) {}
    client_link(const client_link&) = delete;
    client_link& operator=(const client_link&) = delete;

    // The client, or null once cut. Any thread.
    qv::callbacks* get() const { return client_.load(std::memory_order_acquire); }
    void cut() { client_.store(nullptr, std::memory_order_release); }

private:
    std::atomic<qv::callbacks*> client_;
};
