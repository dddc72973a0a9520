#include "ewf_header_bound.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

constexpr unsigned long long header_bound = 1ull << 20;
// The signature of an EWF1 segment file (E01, s01, L01), which is followed by a byte, the segment
// number and two bytes: its sections begin after them.
constexpr unsigned long long first_section = 13;
// A section descriptor: its type (16 bytes), the offset of the next section and its own size
// (both 8 bytes, little-endian, from the file's start), padding, and an Adler-32 of the rest.
constexpr std::size_t descriptor_size = 76;
// No segment file written by a tool holds more sections than this.
constexpr int most_sections = 100000;

unsigned long long little_endian64(const unsigned char* bytes)
{
    unsigned long long value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

bool is_ewf1(qv::rwb& block)
{
    unsigned char signature[8] = {};
    if (block.size() < first_section || !block.read(0, signature, sizeof signature))
        return false;
    return (std::memcmp(signature, "EVF", 3) == 0 || std::memcmp(signature, "LVF", 3) == 0) &&
           std::memcmp(signature + 3, "\x09\x0d\x0a\xff\x00", 5) == 0;
}

bool is_compressed_text(const char* type)
{
    for (const char* name : {"header", "header2", "xheader", "xhash"}) {
        if (std::strncmp(type, name, 16) == 0)
            return true;
    }
    return false;
}

// Inflates the zlib stream of length bytes at offset a piece at a time, adding what it inflates
// to to inflated, and stops past the bound.
void inflate_section(qv::rwb& block, unsigned long long offset, unsigned long long length,
                     unsigned long long& inflated)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return;
    std::vector<unsigned char> in(1 << 16), out(1 << 16);
    int status = Z_OK;
    while (status == Z_OK && inflated <= header_bound) {
        if (stream.avail_in == 0) {
            const auto piece =
                static_cast<unsigned int>(std::min<unsigned long long>(in.size(), length));
            if (piece == 0 || !block.read(offset, in.data(), piece))
                break;
            offset += piece;
            length -= piece;
            stream.next_in = in.data();
            stream.avail_in = piece;
        }
        stream.next_out = out.data();
        stream.avail_out = static_cast<unsigned int>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        inflated += out.size() - stream.avail_out;
    }
    inflateEnd(&stream);
}

} // namespace

std::string oversized_ewf_header(qv::rwb& block)
{
    if (!is_ewf1(block))
        return {};
    const unsigned long long size = block.size();
    unsigned long long at = first_section;
    unsigned long long inflated = 0;
    for (int n = 0; n < most_sections && at + descriptor_size <= size; ++n) {
        unsigned char descriptor[descriptor_size] = {};
        if (!block.read(at, descriptor, descriptor_size))
            return {};
        char type[17] = {};
        std::memcpy(type, descriptor, 16);
        const unsigned long long next = little_endian64(descriptor + 16);
        const unsigned long long length = little_endian64(descriptor + 24);
        if (is_compressed_text(type) && length > descriptor_size)
            inflate_section(block, at + descriptor_size,
                            std::min(length, size - at) - descriptor_size, inflated);
        if (inflated > header_bound)
            return std::string("its header sections inflate to more than 1 MiB (the ") + type +
                   " section at byte " + std::to_string(at) + ")";
        if (next <= at)
            return {};
        at = next;
    }
    return {};
}
