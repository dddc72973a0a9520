/*
 * Decrypts 512-byte sectors with AES through OpenSSL. The mode string is split at its first dash
 * into chaining and vector kind, and cipher_for() maps these and the key size to a cipher, null
 * standing for a combination not read here. The constructor keys template contexts once; decrypt()
 * copies them and gives each sector a vector made from its number, so sectors can be decrypted in
 * any order.
 */
#include "luks1_sectors.h"

#include <openssl/crypto.h>

#include <stdexcept>

namespace {

constexpr std::size_t sector_bytes = 512;

// The part of a mode before its vector kind ("cbc" of "cbc-essiv:sha256").
std::string chaining_of(const std::string& mode)
{
    return mode.substr(0, mode.find('-'));
}

std::string vectors_of(const std::string& mode)
{
    // Without a dash, as in "ecb", the kind is empty; "cbc-essiv:sha256" gives "essiv:sha256".
    const std::size_t dash = mode.find('-');
    return dash == std::string::npos ? std::string() : mode.substr(dash + 1);
}

const EVP_CIPHER* cipher_for(const std::string& mode, std::size_t key_bytes)
{
    const std::string chaining = chaining_of(mode);
    const std::string vectors = vectors_of(mode);
    if (chaining == "ecb" && vectors.empty()) {
        // A key size not listed leaves the switch, matches no later branch and ends at the null
        // below.
        switch (key_bytes) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        }
    }
    const bool counted = vectors == "plain" || vectors == "plain64";
    if (chaining == "cbc" && (counted || vectors == "essiv:sha256")) {
        switch (key_bytes) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        }
    }
    if (chaining == "xts" && counted) {
        // An XTS key is two AES keys in one, so 32 bytes select AES-128 and 64 bytes AES-256.
        switch (key_bytes) {
        case 32: return EVP_aes_128_xts();
        case 64: return EVP_aes_256_xts();
        }
    }
    return nullptr;
}

EVP_CIPHER_CTX* keyed_for_decryption(const EVP_CIPHER* cipher, const unsigned char* key)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx || EVP_DecryptInit_ex(ctx, cipher, nullptr, key, nullptr) != 1) {
        EVP_CIPHER_CTX_free(ctx);
        throw std::runtime_error("cannot key the cipher");
    }
    // With padding on, decryption would hold back the last block of each sector until a final
    // call, which decrypt() never makes.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    return ctx;
}

} // namespace

bool sector_cipher::reads(const std::string& mode, std::size_t key_bytes)
{
    return cipher_for(mode, key_bytes) != nullptr;
}

sector_cipher::sector_cipher(const std::string& mode, const unsigned char* key,
                             std::size_t key_bytes)
    : cipher_(cipher_for(mode, key_bytes))
{
    // Thrown before any context exists, as the destructor does not run for a constructor that
    // throws.
    if (!cipher_)
        throw std::invalid_argument("a sector cipher not read here");
    const std::string vectors = vectors_of(mode);
    vectors_ = vectors.empty() ? vector_kind::none
        : vectors == "plain"   ? vector_kind::plain
        : vectors == "plain64" ? vector_kind::plain64
                               : vector_kind::essiv;
    keyed_ = keyed_for_decryption(cipher_, key);
    if (vectors_ == vector_kind::essiv) {
        unsigned char salt[32];
        EVP_Digest(key, key_bytes, salt, nullptr, EVP_sha256(), nullptr);
        essiv_ = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(essiv_, EVP_aes_256_ecb(), nullptr, salt, nullptr);
        EVP_CIPHER_CTX_set_padding(essiv_, 0);
        OPENSSL_cleanse(salt, sizeof salt);
    }
}

sector_cipher::~sector_cipher()
{
    EVP_CIPHER_CTX_free(keyed_);
    EVP_CIPHER_CTX_free(essiv_);
}

std::array<unsigned char, 16> sector_cipher::vector_of(unsigned long long sector,
                                                      EVP_CIPHER_CTX* essiv) const
{
    std::array<unsigned char, 16> vector{};
    // The number is stored low byte first in the first 8 bytes, the rest staying zero. The plain
    // kind wraps at 32 bits: sector 4294967296 gets the vector of sector 0, while plain64 sets
    // byte 4 to 1.
    const unsigned long long number = vectors_ == vector_kind::plain ? sector & 0xffffffffu : sector;
    for (int i = 0; i < 8; ++i)
        vector[i] = static_cast<unsigned char>(number >> (8 * i));
    if (essiv) {
        // ECB without padding keeps no state between blocks: one context serves every sector.
        int written = 0;
        EVP_EncryptUpdate(essiv, vector.data(), &written, vector.data(), 16);
    }
    return vector;
}

void sector_cipher::decrypt(unsigned long long first, unsigned char* bytes,
                            std::size_t size) const
{
    // Working contexts belong to the call, so this const method leaves the keyed members
    // unchanged.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* essiv = nullptr;
    if (essiv_) {
        essiv = EVP_CIPHER_CTX_new();
        EVP_CIPHER_CTX_copy(essiv, essiv_);
    }
    // Bytes after the last whole sector are left as they are.
    for (std::size_t at = 0; at + sector_bytes <= size; at += sector_bytes) {
        const std::array<unsigned char, 16> vector = vector_of(first + at / sector_bytes, essiv);
        // A fresh copy drops the chaining state of the sector before; the call after it sets only
        // the vector and keeps the key.
        EVP_CIPHER_CTX_copy(ctx, keyed_);
        if (vectors_ != vector_kind::none)
            EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, vector.data());
        int written = 0;
        EVP_DecryptUpdate(ctx, bytes + at, &written, bytes + at, static_cast<int>(sector_bytes));
    }
    EVP_CIPHER_CTX_free(essiv);
    EVP_CIPHER_CTX_free(ctx);
}
