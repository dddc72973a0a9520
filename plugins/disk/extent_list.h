// Where an item's data lies: ranges of one image's extent space.
#pragma once

#include "stream_extents.h"

#include <qv/item.h>

class extent_list final : public qv::extents {
public:
    // (start, length) byte ranges in the space numbered space.
    extent_list(unsigned int space, byte_ranges ranges)
        : space_(space), ranges_(std::move(ranges))
    {
    }

    unsigned long long count() override { return ranges_.size(); }
    // aux is always 0.
    void get(unsigned long long index, unsigned int* key, unsigned int* aux,
             unsigned long long* first, unsigned long long* second) override
    {
        *key = space_;
        *aux = 0;
        *first = ranges_.at(index).first;
        *second = ranges_.at(index).second;
    }
    void destroy() override { delete this; }

private:
    ~extent_list() = default;

    unsigned int space_;
    byte_ranges ranges_;
};
