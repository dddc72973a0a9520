// The bytes of a raw image: one readable block, or the segments of a split image one after
// another.
#pragma once

#include "byte_source.h"

#include <qv/item.h>

#include <vector>

class segment_source final : public byte_source {
public:
    // Takes the segments in order; each must have a usable size.
    explicit segment_source(std::vector<qv::destroyable_ptr<qv::rwb>> segments);

    unsigned long long size() const override { return size_; }
    // Crosses segment borders; false past the end or when a segment fails.
    bool read(unsigned long long offset, char* buffer, std::size_t count) const override;
    // The format, and the count of segments of a split image.
    image_facts facts() const override;

private:
    struct segment {
        qv::destroyable_ptr<qv::rwb> block;
        unsigned long long start;
        unsigned long long size;
    };

    std::vector<segment> segments_;
    unsigned long long size_ = 0;
};
