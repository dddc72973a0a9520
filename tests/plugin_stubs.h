// What tests, benchmarks and fuzz targets hand a plug-in that they load without the engine:
// callbacks that answer no question, and an enumerator of one readable block. Plain C++, so that
// the fuzz targets, built apart, take it too.
#pragma once

#include <qv/item.h>

#include <cstddef>
#include <utility>

// Declines every question and drops the traces; a test that wants them overrides trace.
class quiet_callbacks : public qv::callbacks {
public:
    long reserved0() override { return 0; }
    void reserved1() override {}
    void trace(const char*) override {}
    bool ask_password(const char*, const char*, char*, std::size_t) override { return false; }
    qv::enumerator<qv::rwb>* browse(const char*) override { return nullptr; }
    void* reserved5(void* arg) override { return arg; }
    bool ask_ok_cancel(const char*) override { return false; }
};

// An enumerator of one block, which it owns until it is handed out.
class one_block final : public qv::enumerator<qv::rwb> {
public:
    explicit one_block(qv::rwb* block) : block_(block) {}
    qv::rwb* next() override { return std::exchange(block_, nullptr); }
    void destroy() override
    {
        qv::delete_destroyable()(block_);
        delete this;
    }

private:
    qv::rwb* block_;
};
