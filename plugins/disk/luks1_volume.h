// The plain bytes of a LUKS1 volume whose cipher and hash the plug-in reads itself (AES in the
// modes cryptsetup writes; PBKDF2 and the key split with any hash OpenSSL knows): libluksde
// cannot read cryptsetup's default of a 512-bit XTS key, nor 192-bit keys or ESSIV with
// 128-bit ones, and its check of a password cannot be cancelled.
#pragma once

#include "byte_source.h"
#include "container_context.h"
#include "luks1_header.h"
#include "luks1_sectors.h"
#include "unlocked_volume.h"

#include <memory>

class luks1_volume final : public byte_source {
public:
    // Whether a volume with header is read here rather than by libluksde.
    static bool reads(const luks1_header& header);

    // The volume in block (from its header on, parsed as header, which reads() accepted),
    // unlocked with password.
    static unlock_attempt open(block_ptr block, const luks1_header& header, const char* password);

    unsigned long long size() const override { return size_; }
    bool read(unsigned long long offset, char* buffer, std::size_t count) const override;

    luks1_volume(block_ptr block, unsigned long long payload, const std::string& mode,
                 const unsigned char* key, std::size_t key_bytes);

private:
    block_ptr block_;
    unsigned long long payload_;  // where the encrypted bytes start in block
    unsigned long long size_;
    sector_cipher cipher_;
};
