/*
 * Yields one block of a single byte, then null. Enumerator and block delete themselves in
 * destroy() and add to the same counter, so a full release counts two.
 */
#include "picked_blocks.h"

#include <cstring>

class picked_blocks::block final : public qv::rwb {
public:
    explicit block(int& released) : released_(released) {}

    void destroy() override
    {
        ++released_;
        delete this;
    }
    const char* name() override { return "picked"; }
    void prepare(int) override {}
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        // Only offset 0 is readable; a count of 0 there succeeds and copies nothing.
        if (offset != 0 || count > 1)
            return false;
        std::memcpy(buffer, "p", count);
        return true;
    }
    unsigned long long size() override { return 1; }

private:
    ~block() = default;

    int& released_;
};

void picked_blocks::destroy()
{
    ++released_;
    delete this;
}

qv::rwb* picked_blocks::next()
{
    if (given_)
        return nullptr;
    given_ = true;
    return new block(released_);
}
