// One digest of a stream of bytes, computed with OpenSSL's EVP.
#pragma once

#include <QByteArray>
#include <cstddef>

#include <memory>

struct evp_md_ctx_st;

class media_digest {
public:
    // name is OpenSSL's name of the digest ("MD5", "SHA1"). Throws
    // std::runtime_error when OpenSSL does not know it.
    explicit media_digest(const char* name);

    void add(const char* bytes, std::size_t count);
    // The digest in lower-case hexadecimal; the object takes no more bytes after
    // it.
    QByteArray hex();

private:
    struct free_context {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, free_context> context_;
};
