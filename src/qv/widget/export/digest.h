// One message digest (MD5, SHA-1 or SHA-256) over bytes given in pieces, computed by OpenSSL,
// which uses the processor's own instructions for them where it has them. One thread at a time.
#pragma once

#include <cstddef>
#include <string>

struct evp_md_ctx_st;

class digest {
public:
    enum algorithm { md5, sha1, sha256 };

    explicit digest(algorithm which);
    ~digest();
    digest(const digest&) = delete;
    digest& operator=(const digest&) = delete;

    // Starts over, as for no bytes yet. Neither throws (they run on lanes where nothing may):
    // a failure of the library is told by hex().
    void reset();
    void add(const char* data, std::size_t count);
    // The digest of the bytes added since the reset, in lower-case hexadecimal; reset() before
    // the next use. Throws std::runtime_error when the library failed.
    std::string hex();

private:
    algorithm which_;
    evp_md_ctx_st* context_;
    bool failed_ = false;
};
