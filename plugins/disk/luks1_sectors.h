// The sector encryption of a LUKS1 volume (dm-crypt's), for the AES modes that cryptsetup
// writes: ECB, CBC with plain, plain64 or ESSIV (SHA-256) initial vectors, and XTS with plain or
// plain64 ones. Each 512-byte sector is encrypted on its own, its vector made of its number.
#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <string>

class sector_cipher {
public:
    // Whether a cipher "aes" in mode with a key of key_bytes is read here.
    static bool reads(const std::string& mode, std::size_t key_bytes);

    // mode and key_bytes as reads() accepted them; the key is copied into the cipher's state.
    sector_cipher(const std::string& mode, const unsigned char* key, std::size_t key_bytes);
    ~sector_cipher();
    sector_cipher(const sector_cipher&) = delete;
    sector_cipher& operator=(const sector_cipher&) = delete;

    // Decrypts size bytes (whole sectors) in place, the first of them sector number first.
    void decrypt(unsigned long long first, unsigned char* bytes, std::size_t size) const;

private:
    enum class vector_kind { none, plain, plain64, essiv };

    // The initial vector of sector; essiv is a context of this call's (null without ESSIV).
    std::array<unsigned char, 16> vector_of(unsigned long long sector, EVP_CIPHER_CTX* essiv) const;

    const EVP_CIPHER* cipher_ = nullptr;
    vector_kind vectors_ = vector_kind::none;
    EVP_CIPHER_CTX* keyed_ = nullptr;  // keyed once; each sector copies it
    EVP_CIPHER_CTX* essiv_ = nullptr;  // AES-256 keyed with SHA-256 of the key, for ESSIV; each
                                       // decrypt() copies it once
};
