/*
 * Reads a block once, front to back, and feeds each piece to three digests, so that one pass over
 * the data yields all three values. The step callback runs before each piece and once more at the
 * end; a false from it abandons the work without a result.
 */
#include "qv/widget/export/block_digests.h"

#include "qv/widget/export/digest.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr unsigned int piece_size = 1u << 20;

} // namespace

std::optional<file_digests> block_digests(qv::rwb& block, const digest_step& step)
{
    const unsigned long long size = block.size();
    if (size == qv::no_size)
        throw std::runtime_error("the file has no size that could be read");
    std::array<digest, 3> digests{digest{digest::md5}, digest{digest::sha1},
                                  digest{digest::sha256}};
    block.prepare(1);
    std::vector<char> piece(piece_size);
    for (unsigned long long done = 0; done < size;) {
        if (!step(done, size))
            return std::nullopt;
        // The last piece is the remainder: a size of 2,500,000 gives two pieces of 1,048,576 bytes
        // and one of 402,848.
        const auto count =
            static_cast<unsigned int>(std::min<unsigned long long>(piece_size, size - done));
        if (!block.read(done, piece.data(), count))
            throw std::runtime_error("the file cannot be read at byte " + std::to_string(done));
        for (digest& each : digests)
            each.add(piece.data(), count);
        done += count;
    }
    // For an empty block, whose loop never runs, this is the one call of step.
    if (!step(size, size))
        return std::nullopt;
    return file_digests{digests[0].hex(), digests[1].hex(), digests[2].hex()};
}
