// Makes the checksums of an LVM2 physical volume at the start of a fuzz input right again after a
// mutation (of its label, of its metadata areas' headers and of their first texts), so that the
// fuzzer reaches what the reader makes of their contents.
#pragma once

#include "lvm_label.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lvm_fuzz_checksums {

constexpr std::size_t sector = 512;

inline std::uint64_t load(const std::uint8_t* at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

inline void store32(std::uint32_t value, std::uint8_t* at)
{
    for (int i = 0; i < 4; ++i, value >>= 8)
        at[i] = static_cast<std::uint8_t>(value);
}

// The checksums of the metadata area at offset (of size bytes) and of its first text.
inline void fix_area(std::uint8_t* data, std::size_t size, std::uint64_t offset,
                     std::uint64_t length)
{
    if (offset > size || length > size - offset || length < 2 * sector ||
        std::memcmp(data + offset + 4, " LVM2 x[5A%r0N*>", 16) != 0)
        return;
    std::uint8_t* header = data + offset;
    const std::uint64_t at = load(header + 40, 8), count = load(header + 48, 8);
    if (at >= sector && at < length && count > 0 && count <= length - sector) {
        std::vector<std::uint8_t> text(data + offset + at,
                                       data + offset + std::min(length, at + count));
        text.insert(text.end(), data + offset + sector,
                    data + offset + sector + (count - text.size()));
        store32(lvm_checksum(text.data(), text.size()), header + 56);
    }
    store32(lvm_checksum(header + 4, sector - 4), header);
}

} // namespace lvm_fuzz_checksums

inline void fix_lvm_checksums(std::uint8_t* data, std::size_t size)
{
    using namespace lvm_fuzz_checksums;
    for (std::size_t label = 0; label < 4 && (label + 1) * sector <= size; ++label) {
        std::uint8_t* at = data + label * sector;
        if (std::memcmp(at, "LABELONE", 8) != 0)
            continue;
        const std::uint64_t header = load(at + 20, 4);
        if (header >= 32 && header <= sector - 40) {
            // The data areas, then the metadata areas, each list ending with a zero offset.
            std::size_t entry = header + 40;
            for (int list = 0; list < 2; ++list)
                for (; entry + 16 <= sector; entry += 16) {
                    const std::uint64_t offset = load(at + entry, 8);
                    if (offset == 0) {
                        entry += 16;
                        break;
                    }
                    if (list == 1)
                        fix_area(data, size, offset, load(at + entry + 8, 8));
                }
        }
        store32(lvm_checksum(at + 20, sector - 20), at + 16);
        return;
    }
}
