// A LUKS1 header, read before any library sees it: libluksde overruns its buffers, crashes,
// allocates gigabytes or computes for minutes on values that cryptsetup never writes, and it
// reads some valid volumes wrongly.
#pragma once

#include <array>
#include <string>

constexpr std::size_t luks1_header_bytes = 592;

struct luks1_header {
    static constexpr int slot_count = 8;
    std::string cipher_name;
    std::string cipher_mode;
    std::string hash;
    unsigned long payload_sector = 0;  // where the encrypted data starts, in 512-byte sectors
    unsigned long key_bytes = 0;
    std::array<unsigned char, 20> digest{};  // PBKDF2 of the master key
    std::array<unsigned char, 32> digest_salt{};
    unsigned long digest_rounds = 0;
    struct slot {
        bool active = false;
        unsigned long rounds = 0;
        std::array<unsigned char, 32> salt{};
        unsigned long material_sector = 0;  // where its split, encrypted key lies
        unsigned long stripes = 0;
    } slots[slot_count];
};

// The fields of the header whose first luks1_header_bytes bytes are head.
luks1_header parsed_luks1(const unsigned char* head);

// Why the LUKS1 volume whose header (its first luks1_header_bytes bytes) is head cannot be
// opened here, as the row says it ("LUKS volume with a 192-bit master key, which cannot be
// opened here"); empty when it can.
std::string luks1_refusal(const unsigned char* head);
