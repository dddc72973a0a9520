/*
 * Wraps an OpenSSL context that the constructor allocates and starts, add feeds and hex finishes.
 * A failure in starting or feeding is kept in one flag and thrown by hex, so callers need no check
 * after each piece.
 */
#include "digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace {

const EVP_MD* method_of(digest::algorithm which)
{
    switch (which) {
    case digest::md5:
        return EVP_md5();
    case digest::sha1:
        return EVP_sha1();
    case digest::sha256:
        break;
    }
    return EVP_sha256();
}

void check(int result)
{
    if (result != 1)
        throw std::runtime_error("the digest could not be computed");
}

} // namespace

digest::digest(algorithm which) : which_(which), context_(EVP_MD_CTX_new())
{
    if (!context_)
        throw std::bad_alloc();
    reset();
}

digest::~digest()
{
    EVP_MD_CTX_free(context_);
}

void digest::reset()
{
    // Assigns the flag in both directions, so a restart that succeeds also clears an earlier
    // failure.
    failed_ = EVP_DigestInit_ex(context_, method_of(which_), nullptr) != 1;
}

void digest::add(const char* data, std::size_t count)
{
    if (EVP_DigestUpdate(context_, data, count) != 1)
        failed_ = true;
}

std::string digest::hex()
{
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    check(failed_ ? 0 : 1);
    check(EVP_DigestFinal_ex(context_, value, &length));
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits come first: the byte 0x3f becomes "3" and then "f".
        text += digits[value[i] >> 4];
        text += digits[value[i] & 15];
    }
    return text;
}
