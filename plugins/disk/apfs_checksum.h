// The checksum that every APFS object keeps in its first eight bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// The Fletcher-64 checksum, as APFS computes it, of the object of size bytes at object: of
// everything after the checksum itself.
std::uint64_t apfs_checksum(const unsigned char* object, std::size_t size);

// Whether the object's stored checksum is apfs_checksum of it.
bool apfs_checksum_holds(const unsigned char* object, std::size_t size);
