/*
 * Presents the encrypted part of a LUKS1 volume as plain bytes that can be read at any offset.
 * open() checks where the data starts, has find_master_key() test the password and turns its
 * outcome into an unlock_attempt, building the volume only when a key was found. read() then
 * fetches whole sectors, decrypts them and copies out the part asked for.
 */
#include "luks1_volume.h"

#include "luks1_key.h"

#include <openssl/evp.h>

#include <algorithm>
#include <vector>

namespace {

constexpr unsigned long long sector_bytes = 512;

} // namespace

bool luks1_volume::reads(const luks1_header& header)
{
    return header.cipher_name == "aes" && sector_cipher::reads(header.cipher_mode, header.key_bytes) &&
        EVP_get_digestbyname(header.hash.c_str()) != nullptr;
}

unlock_attempt luks1_volume::open(block_ptr block, const luks1_header& header,
                                  const char* password)
{
    // Checked before the slow key derivation. Data starting exactly at the end passes and gives a
    // volume of size 0.
    const unsigned long long payload = header.payload_sector * sector_bytes;
    if (payload > block->size())
        return {nullptr, false, false, "its encrypted data would start beyond its end"};
    const master_key_search search = find_master_key(header, *block, password);
    switch (search.ended) {
    case master_key_search::end::found:
        break;
    case master_key_search::end::wrong_password:
        return {nullptr, true, false, {}};
    case master_key_search::end::cancelled:
        return {nullptr, false, true, {}};
    case master_key_search::end::failed:
        return {nullptr, false, false, search.error};
    }
    // The block is given away only here, after the key search has read through it.
    auto volume = std::make_shared<luks1_volume>(std::move(block), payload, header.cipher_mode,
                                                 search.key.data(), search.key.size());
    return {volume, false, false, {}};
}

luks1_volume::luks1_volume(block_ptr block, unsigned long long payload, const std::string& mode,
                           const unsigned char* key, std::size_t key_bytes)
    : block_(std::move(block)), payload_(payload),
      size_((block_->size() - payload) / sector_bytes * sector_bytes),
      cipher_(mode, key, key_bytes)
{
}

// Reads the whole sectors that hold the range, a bounded piece at a time.
bool luks1_volume::read(unsigned long long offset, char* buffer, std::size_t count) const
{
    constexpr unsigned long long piece_bytes = 1 << 20;
    // Written as a subtraction so that offset + count cannot overflow.
    if (offset > size_ || count > size_ - offset)
        return false;
    std::vector<unsigned char> sectors;
    while (count > 0) {
        const unsigned long long first = offset / sector_bytes;
        const unsigned long long skip = offset % sector_bytes;
        // For offset 1000 and count 100, first is 1, skip 488 and span 1024: two sectors are read
        // for 100 bytes. Taking skip off the piece keeps span within 1 MiB.
        const unsigned long long wanted = std::min<unsigned long long>(count, piece_bytes - skip);
        const unsigned long long span = (skip + wanted + sector_bytes - 1) / sector_bytes * sector_bytes;
        sectors.resize(span);
        if (!block_->read(payload_ + first * sector_bytes, sectors.data(),
                          static_cast<unsigned int>(span)))
            return false;
        // Data sectors are numbered from the payload's start, so payload_ moves the read but not
        // the vector.
        cipher_.decrypt(first, sectors.data(), span);
        std::copy_n(sectors.begin() + static_cast<long>(skip), wanted, buffer);
        buffer += wanted;
        offset += wanted;
        count -= wanted;
    }
    return true;
}
