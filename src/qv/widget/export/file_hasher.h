// MD5, SHA-1 and SHA-256 of a file from the very pieces the export writes, without a second
// read. One thread cannot compute the three as fast as a deflated member inflates, so each digest
// runs on a lane of its own (threading/job_lane.h) and the pieces are shared between them and the
// writer; a piece goes back into a small pool when the last of them is done with it, which also
// keeps the writer from running far ahead of the digests. The writer never waits for a file's
// digests: they come when the lanes reach its end, long before the file lands. A small file is
// hashed on the writer's own thread, where three wake-ups of the lanes would cost more than the
// work (measured: twice the system time of an export of 10,000 small files). Worker thread.
#pragma once

#include "qv/widget/export/digest.h"
#include "threading/job_lane.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// In lower-case hexadecimal.
struct file_digests {
    std::string md5, sha1, sha256;
};

// The digests of one file, filled in by the lanes.
class pending_digests {
public:
    // Waits until the lanes have reached the file's end; nothing when the library failed.
    std::optional<file_digests> wait();
    // From lane which: its digest, or none when it failed.
    void set(std::size_t which, std::optional<std::string> hex);

private:
    std::mutex mutex_;
    std::condition_variable filled_;
    std::array<std::optional<std::string>, 3> hex_;
    int done_ = 0;
    bool failed_ = false;
};

using piece_ptr = std::shared_ptr<std::vector<char>>;

class file_hasher {
public:
    // pieces: how many may be on their way at once; piece_size: the most that one holds.
    explicit file_hasher(std::size_t piece_size, std::size_t pieces = 3);
    // Waits only for the jobs under way (a cancelled export ends at once).
    ~file_hasher();
    file_hasher(const file_hasher&) = delete;
    file_hasher& operator=(const file_hasher&) = delete;

    // Starts the digests of the next file, of size bytes; what came of a file that was not
    // finished (its read failed) is dropped.
    void begin(std::uint64_t size);
    // A buffer of piece_size bytes to read the next piece into; waits while every one is on its
    // way.
    piece_ptr piece();
    // The first count bytes of piece are the file's next bytes.
    void add(const piece_ptr& piece, std::size_t count);
    // The digests of the bytes added since begin, once the lanes have them.
    std::shared_ptr<pending_digests> finish();

private:
    struct pool;
    // Hands the piece held back to the lanes, with the file's end when pending is given.
    void post_held(const std::shared_ptr<pending_digests>& pending);

    std::size_t piece_size_;
    std::shared_ptr<pool> pool_;
    // The lanes' digests, and the writer's own for small files.
    std::array<digest, 3> digests_{digest{digest::md5}, digest{digest::sha1},
                                   digest{digest::sha256}};
    std::array<digest, 3> own_{digest{digest::md5}, digest{digest::sha1}, digest{digest::sha256}};
    bool beside_ = false; // whether this file's pieces go to the lanes
    // The last piece is held back until the next one comes or the file ends, so that a file of
    // one piece costs each lane one wake-up.
    piece_ptr held_;
    std::size_t held_count_ = 0;
    bool open_ = false; // a file has begun and not been finished
    std::array<job_lane, 3> lanes_;
};
