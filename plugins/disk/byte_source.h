// The bytes of an image as The Sleuth Kit reads them: the blocks of a raw image, or the virtual
// disk of an image container.
#pragma once

#include "image_facts.h"

#include <cstddef>

class byte_source {
public:
    virtual ~byte_source() = default;

    virtual unsigned long long size() const = 0;
    // Copies count bytes at offset; false past the end or when the bytes cannot be read.
    virtual bool read(unsigned long long offset, char* buffer, std::size_t count) const = 0;
    // The bytes as the container's library hands them over, also where it knows them damaged:
    // what a verify of the hashes that the container stores of its media reads, which then
    // tells the damage by a mismatch.
    virtual bool read_as_stored(unsigned long long offset, char* buffer, std::size_t count) const
    {
        return read(offset, buffer, count);
    }
    // What the container of the bytes records of itself; none for a raw image.
    virtual image_facts facts() const { return {}; }
};
