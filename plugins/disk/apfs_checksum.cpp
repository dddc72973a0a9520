/*
 * Runs a Fletcher-64 sum over an object's 32-bit little-endian words and compares the result with
 * the number stored in its first eight bytes.
 */
#include "apfs_checksum.h"

namespace {

std::uint64_t little_endian(const unsigned char* bytes, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

std::uint64_t apfs_checksum(const unsigned char* object, std::size_t size)
{
    constexpr std::uint64_t modulus = 0xffffffff;
    std::uint64_t low = 0, high = 0;
    for (std::size_t at = 8; at + 4 <= size; at += 4) {
        low = (low + little_endian(object + at, 4)) % modulus;
        high = (high + low) % modulus;
    }
    // Chosen so that summing on over first and then second would bring both low and high to 0
    // modulo 0xffffffff.
    const std::uint64_t first = modulus - (low + high) % modulus;
    const std::uint64_t second = modulus - (low + first) % modulus;
    return second << 32 | first;
}

bool apfs_checksum_holds(const unsigned char* object, std::size_t size)
{
    return size >= 8 && apfs_checksum(object, size) == little_endian(object, 8);
}
