/*
 * Classifies a block by its magic bytes, first as it stands and then, when it starts like a
 * compressed stream, by the start of what libarchive decompresses from it. A block that cannot be
 * read, or whose stream does not open, counts as not loop prone. The passwords serve only the
 * reader that decompresses.
 */
#include "loop_prone.h"

#include "signature.h"

#include <archive.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t iso_descriptor = 0x8001; // "CD001" of the first volume descriptor

// length, not head.size(), bounds the tests, because decompressed_head returns a full-size buffer
// that may be only partly filled. The ISO test needs 0x8001 + 5 = 32774 bytes.
bool is_iso_or_xar(const std::vector<unsigned char>& head, std::size_t length)
{
    const auto at = [&](std::size_t offset, const char* magic) {
        const std::size_t size = std::strlen(magic);
        return length >= offset + size && std::memcmp(head.data() + offset, magic, size) == 0;
    };
    return at(0, "xar!") || at(iso_descriptor, "CD001");
}

// The leading bytes of the compressed streams that libarchive's filters read.
bool is_compressed(const std::vector<unsigned char>& head, std::size_t length)
{
    static const std::vector<std::vector<unsigned char>> magics = {
        {0x1F, 0x8B},                         // gzip
        {0x1F, 0x9D},                         // compress
        {'B', 'Z', 'h'},                      // bzip2
        {0xFD, '7', 'z', 'X', 'Z', 0x00},     // xz
        {0x28, 0xB5, 0x2F, 0xFD},             // zstd
        {0x04, 0x22, 0x4D, 0x18},             // lz4
        {'L', 'Z', 'I', 'P'},                 // lzip
        {0x5D, 0x00, 0x00},                   // lzma
    };
    for (const auto& magic : magics) {
        if (length >= magic.size() && std::equal(magic.begin(), magic.end(), head.begin()))
            return true;
    }
    return false;
}

// The first bytes of the stream that the compressed block holds.
std::vector<unsigned char> decompressed_head(const std::shared_ptr<qv::rwb>& block,
                                             unsigned long long size, password_keeper& passwords,
                                             std::size_t* length)
{
    std::vector<unsigned char> head(signature_bytes);
    *length = 0;
    archive_reader reader(block, size, passwords, reader_formats::single_stream);
    archive_entry* entry = nullptr;
    // length is still 0 here, so no magic can match the zeroed head.
    if (!reader.open() || archive_read_next_header(reader.get(), &entry) != ARCHIVE_OK)
        return head;
    // One call may return fewer bytes than asked for, hence the loop; at the stream's end (0) or
    // on an error (negative) the bytes got so far are still tested.
    while (*length < head.size()) {
        const la_ssize_t got =
            archive_read_data(reader.get(), head.data() + *length, head.size() - *length);
        if (got <= 0)
            break;
        *length += static_cast<std::size_t>(got);
    }
    return head;
}

} // namespace

bool is_loop_prone(const std::shared_ptr<qv::rwb>& block, unsigned long long size,
                   password_keeper& passwords)
{
    // Cut to the block's size, so that a short block is not asked for more than it holds.
    std::vector<unsigned char> head(static_cast<std::size_t>(
        std::min<unsigned long long>(signature_bytes, size)));
    if (!block->read(0, head.data(), static_cast<unsigned int>(head.size())))
        return false;
    if (is_iso_or_xar(head, head.size()))
        return true;
    // An uncompressed archive of another format ends here, after a single read of the block.
    if (!is_compressed(head, head.size()))
        return false;
    std::size_t length = 0;
    const std::vector<unsigned char> inner = decompressed_head(block, size, passwords, &length);
    return is_iso_or_xar(inner, length);
}
