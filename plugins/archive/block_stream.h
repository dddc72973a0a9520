// The bytes of a readable block as libarchive reads them: read, skip and seek callbacks over
// qv::rwb::read, which only serves whole ranges inside the block.
#pragma once

#include <qv/item.h>

#include <archive.h>

#include <functional>
#include <memory>
#include <vector>

enum class read_phase { begins, ends };

class block_stream {
public:
    // Large enough that a deflated member streams at the speed of the block's own reads.
    static constexpr unsigned int default_piece = 1u << 20;

    // Reads size bytes of block, which the stream shares, at most piece bytes at a time.
    block_stream(std::shared_ptr<qv::rwb> block, unsigned long long size,
                 unsigned int piece = default_piece);

    // Sets the stream's callbacks on reader, which must not outlive the stream; the caller then
    // opens it with archive_read_open1.
    void attach(archive* reader);
    // Calls observer before each read that libarchive asks for, with its number of bytes, and
    // after it has been served (or has failed).
    using read_observer = std::function<void(read_phase phase, unsigned int count)>;
    void observe_reads(read_observer observer) { observer_ = std::move(observer); }
    // Whether libarchive asked for bytes past the block's end since it last moved: a failure
    // then means that the archive ends early, not that its bytes are corrupt.
    bool ran_out() const { return ran_out_; }
    // Whether a read of the block itself failed: the archive's bytes could not be had, which
    // says nothing about the archive.
    bool source_failed() const { return source_failed_; }

private:
    static la_ssize_t read(archive* reader, void* self, const void** data);
    static la_int64_t skip(archive* reader, void* self, la_int64_t request);
    static la_int64_t seek(archive* reader, void* self, la_int64_t offset, int whence);

    std::shared_ptr<qv::rwb> block_;
    unsigned long long size_;
    unsigned long long position_ = 0;
    std::vector<unsigned char> buffer_;
    read_observer observer_;
    bool source_failed_ = false;
    bool ran_out_ = false;
};
