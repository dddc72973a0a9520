/*
 * Reads up to the first 512 bytes of a source once and compares them with a table of signatures,
 * each at its own offset.
 */
#include "archive_signature.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

struct signature {
    unsigned offset;
    const char* bytes;
    unsigned length;
};

// sizeof less the terminator counts zero bytes inside the text, which strlen would stop at: the
// MSCF entry is eight bytes long.
#define SIG(offset, text) signature{offset, text, sizeof(text) - 1}
const signature signatures[] = {
    SIG(0, "PK\x03\x04"), SIG(0, "PK\x05\x06"), SIG(0, "PK\x07\x08"),
    SIG(0, "7z\xBC\xAF\x27\x1C"), SIG(0, "Rar!\x1A\x07"), SIG(0, "MSCF\0\0\0\0"),
    SIG(257, "ustar"), SIG(0, "070707"), SIG(0, "070701"), SIG(0, "070702"),
    SIG(0, "!<arch>\n"), SIG(0, "\x1F\x8B"), SIG(0, "BZh"), SIG(0, "\xFD" "7zXZ\0"),
    SIG(0, "\x28\xB5\x2F\xFD"), SIG(0, "\x04\x22\x4D\x18"), SIG(0, "LZIP"),
};
#undef SIG

} // namespace

bool looks_like_archive(const byte_source& bytes)
{
    char head[512] = {};
    const auto length =
        static_cast<std::size_t>(std::min<unsigned long long>(bytes.size(), sizeof head));
    if (!bytes.read(0, head, length))
        return false;
    // A signature must fit in what was read: "ustar" needs 257 + 5 = 262 bytes.
    return std::any_of(std::begin(signatures), std::end(signatures), [&](const signature& s) {
        return s.offset + s.length <= length &&
               std::memcmp(head + s.offset, s.bytes, s.length) == 0;
    });
}
