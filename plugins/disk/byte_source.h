// The bytes of an image: one readable block, or the segments of a split image one after another.
#pragma once

#include <qv/item.h>

#include <vector>

class byte_source {
public:
    // Takes the segments in order; each must have a usable size.
    explicit byte_source(std::vector<qv::destroyable_ptr<qv::rwb>> segments);

    unsigned long long size() const { return size_; }
    // Copies count bytes at offset, crossing segment borders; false past the end or when a
    // segment fails.
    bool read(unsigned long long offset, char* buffer, std::size_t count) const;

private:
    struct segment {
        qv::destroyable_ptr<qv::rwb> block;
        unsigned long long start;
        unsigned long long size;
    };

    std::vector<segment> segments_;
    unsigned long long size_ = 0;
};
