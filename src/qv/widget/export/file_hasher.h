// MD5, SHA-1 and SHA-256 of a file from the very pieces the export writes, without a second
// read. One thread cannot compute the three as fast as a deflated member inflates, so each digest
// runs on a lane of its own (threading/job_lane.h) and the pieces are shared between them and the
// writer; a piece goes back into a small pool when the last of them is done with it, which also
// keeps the writer from running far ahead of the digests. A small file is hashed on the writer's
// thread, where handing it over would cost more than the work. Worker thread.
#pragma once

#include "qv/widget/export/digest.h"
#include "threading/job_lane.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// In lower-case hexadecimal.
struct file_digests {
    std::string md5, sha1, sha256;
};

using piece_ptr = std::shared_ptr<std::vector<char>>;

class file_hasher {
public:
    // pieces: how many may be on their way at once; piece_size: the most that one holds.
    file_hasher(std::size_t piece_size, std::size_t pieces = 3);
    // Waits only for the pieces under way (a cancelled export ends at once).
    ~file_hasher();
    file_hasher(const file_hasher&) = delete;
    file_hasher& operator=(const file_hasher&) = delete;

    // Starts the digests of a file of size bytes.
    void begin(std::uint64_t size);
    // A buffer of piece_size bytes to read the next piece into; waits while every one is on its
    // way.
    piece_ptr piece();
    // The first count bytes of piece are the file's next bytes.
    void add(const piece_ptr& piece, std::size_t count);
    // The digests of the bytes added since begin. Throws std::runtime_error when the library
    // failed.
    file_digests finish();

private:
    struct pool;

    std::size_t piece_size_;
    std::shared_ptr<pool> pool_;
    std::array<digest, 3> digests_{digest{digest::md5}, digest{digest::sha1},
                                   digest{digest::sha256}};
    bool beside_ = false; // whether this file's pieces go to the lanes
    std::array<job_lane, 3> lanes_;
};
