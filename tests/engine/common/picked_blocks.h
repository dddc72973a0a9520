// What the recording client's browse hands out: one readable block named "picked" holding "p".
#pragma once

#include <qv/item.h>

class picked_blocks final : public qv::enumerator<qv::rwb> {
public:
    // released counts the destroy() calls of the enumerator and of its block; it must outlive
    // both.
    explicit picked_blocks(int& released) : released_(released) {}

    void destroy() override;
    qv::rwb* next() override;

private:
    class block;

    ~picked_blocks() = default;

    int& released_;
    bool given_ = false;
};
