// Callbacks for benchmarks that drive a plug-in directly: traces are dropped and every question
// is declined, so that nothing but the plug-in's own work is timed.
#pragma once

#include <qv/item.h>

class quiet_callbacks final : public qv::callbacks {
public:
    long reserved0() override { return 0; }
    void reserved1() override {}
    void trace(const char*) override {}
    bool ask_password(const char*, const char*, char*, std::size_t) override { return false; }
    qv::enumerator<qv::rwb>* browse(const char*) override { return nullptr; }
    void* reserved5(void* arg) override { return arg; }
    bool ask_ok_cancel(const char*) override { return false; }
};
