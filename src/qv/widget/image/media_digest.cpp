/*
 * Wraps one OpenSSL digest: the constructor starts it, add feeds it, and hex finishes it, so hex
 * is called once, after the last add.
 */
#include "qv/widget/image/media_digest.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <string>

void media_digest::free_context::operator()(evp_md_ctx_st* context) const
{
    EVP_MD_CTX_free(context);
}

media_digest::media_digest(const char* name) : context_(EVP_MD_CTX_new())
{
    const EVP_MD* type = EVP_get_digestbyname(name);
    // A throw here still frees the context, whose owning member is already constructed.
    if (!context_ || !type || EVP_DigestInit_ex(context_.get(), type, nullptr) != 1)
        throw std::runtime_error(std::string("the digest ") + name + " is not available");
}

void media_digest::add(const char* bytes, std::size_t count)
{
    EVP_DigestUpdate(context_.get(), bytes, count);
}

QByteArray media_digest::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_.get(), digest, &length);
    // Only the first length bytes are filled, 16 for MD5.
    return QByteArray(reinterpret_cast<const char*>(digest), static_cast<int>(length)).toHex();
}
