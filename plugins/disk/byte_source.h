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
    // What the container of the bytes records of itself; none for a raw image.
    virtual image_facts facts() const { return {}; }
};
