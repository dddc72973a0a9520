// The master key of a LUKS1 volume, recovered from a password as cryptsetup stores it: each
// active key slot's key derived with PBKDF2, its split key decrypted and merged, and the result
// checked against the header's digest. The derivations stop when the user cancels, which
// libluksde's cannot.
#pragma once

#include "luks1_header.h"

#include <qv/item.h>

#include <string>
#include <vector>

// Bytes that are wiped when they go: keys and what leads to them.
struct secret : std::vector<unsigned char> {
    using std::vector<unsigned char>::vector;
    secret(const secret&) = delete;
    secret& operator=(const secret&) = delete;
    secret(secret&&) = default;
    secret& operator=(secret&&) = default;
    ~secret();
};

struct master_key_search {
    enum class end { found, wrong_password, cancelled, failed } ended = end::failed;
    secret key;  // when found
    std::string error;               // when failed: why, in words
};

// Tries password on every active key slot of the volume in block (its header parsed as header;
// reads() must have accepted it).
master_key_search find_master_key(const luks1_header& header, qv::rwb& block,
                                  const std::string& password);
