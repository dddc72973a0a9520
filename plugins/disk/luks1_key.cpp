/*
 * Recovers a LUKS1 master key by trying the password on the active key slots in order. For each,
 * try_slot() derives a slot key with pbkdf2(), decrypts the key material with it, merges the
 * stripes into a candidate key and compares that key's own PBKDF2 digest with the header's. A slot
 * that does not match passes the turn to the next, while a match, a cancellation or an unreadable
 * slot ends the search. Key bytes travel in secret buffers, which wipe themselves.
 */
#include "luks1_key.h"

#include "luks1_sectors.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

secret::~secret()
{
    // Runs before the base vector frees its storage. It reaches only the current buffer, so a
    // secret that grew would leave its old bytes behind; give each one its full size at
    // construction.
    OPENSSL_cleanse(data(), size());
}

namespace {

struct md_ctx_free {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using md_ctx = std::unique_ptr<EVP_MD_CTX, md_ctx_free>;

void put_big_endian(unsigned long value, unsigned char* out)
{
    // Fills from the last byte backwards, so 1 becomes 00 00 00 01.
    for (int i = 3; i >= 0; --i, value >>= 8)
        out[i] = static_cast<unsigned char>(value);
}

// HMAC with the inner and outer pads hashed once, each round copying their states: what
// OpenSSL's own PBKDF2 does, in rounds that can be stopped between.
class hmac {
public:
    hmac(const EVP_MD* hash, const unsigned char* key, std::size_t size)
        : hash_(hash), size_(static_cast<std::size_t>(EVP_MD_get_size(hash))), inner_(EVP_MD_CTX_new()),
          outer_(EVP_MD_CTX_new()), scratch_(EVP_MD_CTX_new())
    {
        const auto block = static_cast<std::size_t>(EVP_MD_get_block_size(hash));
        secret padded(block, 0);
        // HMAC wants a key of exactly one hash block. With SHA-256 (64-byte blocks) a 70-byte
        // password is replaced by its 32-byte digest, a shorter one is kept, and zeros fill the
        // rest.
        if (size > block)
            digest(key, size, padded.data());
        else
            std::copy(key, key + size, padded.begin());
        secret pad(block);
        // Both contexts stop right after their pad block and are never finalised; sign() works on
        // copies, so one object serves any number of calls.
        for (const auto& [ctx, mask] : {std::pair{inner_.get(), 0x36}, std::pair{outer_.get(), 0x5c}}) {
            std::transform(padded.begin(), padded.end(), pad.begin(),
                           [mask = mask](unsigned char b) { return b ^ mask; });
            EVP_DigestInit_ex(ctx, hash, nullptr);
            EVP_DigestUpdate(ctx, pad.data(), pad.size());
        }
    }

    std::size_t size() const { return size_; }

    // out = HMAC(first || second); out holds size() bytes.
    void sign(const unsigned char* first, std::size_t first_size, const unsigned char* second,
              std::size_t second_size, unsigned char* out)
    {
        // The inner hash has consumed both inputs before out is written, so out may be the same
        // buffer as first, as pbkdf2() relies on when it feeds u back into itself.
        unsigned char inner[EVP_MAX_MD_SIZE];
        EVP_MD_CTX_copy_ex(scratch_.get(), inner_.get());
        EVP_DigestUpdate(scratch_.get(), first, first_size);
        EVP_DigestUpdate(scratch_.get(), second, second_size);
        EVP_DigestFinal_ex(scratch_.get(), inner, nullptr);
        EVP_MD_CTX_copy_ex(scratch_.get(), outer_.get());
        EVP_DigestUpdate(scratch_.get(), inner, size_);
        EVP_DigestFinal_ex(scratch_.get(), out, nullptr);
        OPENSSL_cleanse(inner, sizeof inner);
    }

private:
    void digest(const unsigned char* data, std::size_t size, unsigned char* out)
    {
        EVP_Digest(data, size, out, nullptr, hash_, nullptr);
    }

    const EVP_MD* hash_;
    std::size_t size_;
    md_ctx inner_, outer_, scratch_;
};

// PBKDF2 (RFC 8018) of size bytes; false when the user cancelled.
bool pbkdf2(const EVP_MD* hash, const unsigned char* password, std::size_t password_size,
            const unsigned char* salt, std::size_t salt_size, unsigned long rounds,
            unsigned char* out, std::size_t size)
{
    // The stop request is looked at in rounds 16384, 32768 and so on of each block; a derivation
    // of 16384 rounds or fewer runs to its end.
    constexpr unsigned long rounds_between_looks = 16384;
    hmac mac(hash, password, password_size);
    const std::size_t block = mac.size();
    unsigned char u[EVP_MAX_MD_SIZE], sum[EVP_MAX_MD_SIZE];
    // Output comes in hash-sized blocks numbered from 1. A 64-byte key takes two blocks of
    // SHA-256, or four of SHA-1 (20 bytes each), of which the last gives only 4 bytes.
    for (unsigned long index = 1; (index - 1) * block < size; ++index) {
        unsigned char counter[4];
        put_big_endian(index, counter);
        mac.sign(salt, salt_size, counter, sizeof counter, u);
        std::copy(u, u + block, sum);
        // The signature above was the first round, so this loop adds rounds - 1 more; a count of 0
        // gives the same result as 1.
        for (unsigned long round = 1; round < rounds; ++round) {
            if (round % rounds_between_looks == 0 && qv::stop_requested())
                return false;
            mac.sign(u, block, nullptr, 0, u);
            for (std::size_t i = 0; i < block; ++i)
                sum[i] ^= u[i];
        }
        const std::size_t done = (index - 1) * block;
        std::copy(sum, sum + std::min(block, size - done), out + done);
    }
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(sum, sizeof sum);
    return true;
}

// cryptsetup's diffusion of one stripe: each hash-sized piece hashed after its index.
void diffuse(const EVP_MD* hash, unsigned char* stripe, std::size_t size)
{
    const auto block = static_cast<std::size_t>(EVP_MD_get_size(hash));
    const md_ctx ctx(EVP_MD_CTX_new());
    unsigned char hashed[EVP_MAX_MD_SIZE];
    for (std::size_t at = 0, index = 0; at < size; at += block, ++index) {
        const std::size_t piece = std::min(block, size - at);
        unsigned char counter[4];
        put_big_endian(static_cast<unsigned long>(index), counter);
        EVP_DigestInit_ex(ctx.get(), hash, nullptr);
        EVP_DigestUpdate(ctx.get(), counter, sizeof counter);
        EVP_DigestUpdate(ctx.get(), stripe + at, piece);
        EVP_DigestFinal_ex(ctx.get(), hashed, nullptr);
        // The last piece may be shorter than the hash: a 32-byte stripe under SHA-1 is hashed as
        // 20 and 12 bytes, and only 12 bytes of the second digest are kept.
        std::copy(hashed, hashed + piece, stripe + at);
    }
    OPENSSL_cleanse(hashed, sizeof hashed);
}

// The key that stripes split stripes of key_bytes each into (cryptsetup's anti-forensic merge).
secret merged(const EVP_MD* hash, const secret& material, std::size_t key_bytes,
              unsigned long stripes)
{
    secret key(key_bytes, 0);
    for (unsigned long stripe = 0; stripe < stripes; ++stripe) {
        const unsigned char* piece = material.data() + stripe * key_bytes;
        for (std::size_t i = 0; i < key_bytes; ++i)
            key[i] ^= piece[i];
        // The last stripe is only XORed in. Diffusing after it as well would yield a different
        // key: 4000 stripes mean 3999 diffusions.
        if (stripe + 1 < stripes)
            diffuse(hash, key.data(), key_bytes);
    }
    return key;
}

// closed means that the password does not fit this slot and another may still open; the other
// three end the search.
enum class slot_end { opened, closed, cancelled, unreadable };

// Whether password opens slot, with the master key in key when it does.
slot_end try_slot(const luks1_header& header, const luks1_header::slot& slot, const EVP_MD* hash,
                  qv::rwb& block, const std::string& password, secret& key)
{
    const std::size_t key_bytes = header.key_bytes;
    secret slot_key(key_bytes);
    const auto* typed = reinterpret_cast<const unsigned char*>(password.data());
    if (!pbkdf2(hash, typed, password.size(), slot.salt.data(), slot.salt.size(), slot.rounds,
                slot_key.data(), key_bytes))
        return slot_end::cancelled;
    const std::size_t material_bytes = key_bytes * slot.stripes;
    // Rounded up to whole sectors, as the cipher works on nothing smaller: 24-byte keys in 4000
    // stripes make 96000 bytes, read as 188 sectors or 96256 bytes. merged() ignores the surplus.
    secret material((material_bytes + 511) / 512 * 512);
    const unsigned long long at = static_cast<unsigned long long>(slot.material_sector) * 512;
    // Testing at first keeps the unsigned subtraction from wrapping.
    if (at > block.size() || block.size() - at < material.size() ||
        !block.read(at, material.data(), static_cast<unsigned int>(material.size())))
        return slot_end::unreadable;
    const sector_cipher cipher(header.cipher_mode, slot_key.data(), key_bytes);
    // Sectors are numbered from the start of this slot's material, not of the volume, so the first
    // is 0 for every slot.
    cipher.decrypt(0, material.data(), material.size());
    secret candidate = merged(hash, material, key_bytes, slot.stripes);
    unsigned char digest[20];
    // Only this digest tells whether the password was right; a wrong one also decrypts and merges
    // to a key of the proper length.
    if (!pbkdf2(hash, candidate.data(), key_bytes, header.digest_salt.data(),
                header.digest_salt.size(), header.digest_rounds, digest, sizeof digest))
        return slot_end::cancelled;
    if (CRYPTO_memcmp(digest, header.digest.data(), sizeof digest) != 0)
        return slot_end::closed;
    key.swap(candidate);
    return slot_end::opened;
}

} // namespace

master_key_search find_master_key(const luks1_header& header, qv::rwb& block,
                                  const std::string& password)
{
    // Not null, given that luks1_volume::reads() looked up the same name before accepting the
    // header.
    const EVP_MD* hash = EVP_get_digestbyname(header.hash.c_str());
    master_key_search search;
    // Replaces the default of failed, so that running out of slots reads as a wrong password.
    search.ended = master_key_search::end::wrong_password;
    for (const luks1_header::slot& slot : header.slots) {
        if (!slot.active)
            continue;
        secret key;
        switch (try_slot(header, slot, hash, block, password, key)) {
        case slot_end::opened:
            search.ended = master_key_search::end::found;
            search.key = std::move(key);
            return search;
        case slot_end::cancelled:
            search.ended = master_key_search::end::cancelled;
            return search;
        case slot_end::unreadable:
            search.ended = master_key_search::end::failed;
            search.error = "a key slot's key material lies beyond the volume's end";
            return search;
        case slot_end::closed:
            break;
        }
    }
    return search;
}
