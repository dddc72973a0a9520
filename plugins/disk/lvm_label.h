// The label that makes a stretch of an image an LVM2 physical volume: "LABELONE" in one of its
// first four sectors, the volume's identifier and size, and the text of the volume group kept in
// its metadata areas.
#pragma once

#include "byte_source.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct lvm_label {
    // The 32 characters of the identifier, without the dashes the text writes between them.
    std::string id;
    // The texts of the volume group in the metadata areas whose checksums hold (none when the
    // volume keeps no copy).
    std::vector<std::string> metadata;
};

// The label of the physical volume that starts at start of bytes and is length bytes long; none
// when there is no label there, or its checksum is wrong.
std::optional<lvm_label> read_lvm_label(const byte_source& bytes, unsigned long long start,
                                        unsigned long long length);

// LVM2's checksum of the label, of a metadata area's header and of each text: CRC-32 (reflected,
// polynomial 0xedb88320) from its own start value, without the final inversion.
std::uint32_t lvm_checksum(const void* data, std::size_t size);
