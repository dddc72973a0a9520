/*
 * Feeds a reader from the block through three static callbacks, which find their stream in the
 * pointer that attach() registers. They share one position: read() serves from it and advances it,
 * while skip() and seek() only move it, so passing over data fetches nothing. Each read refills
 * the same buffer, so the bytes handed out hold only until the next read.
 */
#include "block_stream.h"

#include <algorithm>
#include <cerrno>
#include <string>

block_stream::block_stream(std::shared_ptr<qv::rwb> block, unsigned long long size,
                           unsigned int piece)
    : block_(std::move(block)), size_(size),
      buffer_(static_cast<std::size_t>(std::min<unsigned long long>(piece, size)))
{
}

void block_stream::attach(archive* reader)
{
    archive_read_set_callback_data(reader, this);
    archive_read_set_read_callback(reader, &block_stream::read);
    archive_read_set_skip_callback(reader, &block_stream::skip);
    archive_read_set_seek_callback(reader, &block_stream::seek);
}

la_ssize_t block_stream::read(archive* reader, void* self, const void** data)
{
    auto& stream = *static_cast<block_stream*>(self);
    // The last piece is shortened, since the block refuses a range that passes its end: 2500000
    // bytes in pieces of 1048576 are read as 1048576, 1048576 and 402848.
    const auto count =
        static_cast<unsigned int>(std::min<unsigned long long>(stream.buffer_.size(), stream.size_ - stream.position_));
    *data = stream.buffer_.data();
    if (count == 0) {
        stream.ran_out_ = true;
        return 0;
    }
    if (stream.observer_)
        stream.observer_(read_phase::begins, count);
    const bool served = stream.block_->read(stream.position_, stream.buffer_.data(), count);
    if (stream.observer_)
        stream.observer_(read_phase::ends, count);
    if (!served) {
        stream.source_failed_ = true;
        archive_set_error(reader, EIO, "the archive's bytes cannot be read at offset %s",
                          std::to_string(stream.position_).c_str());
        return -1;
    }
    stream.position_ += count;
    return count;
}

la_int64_t block_stream::skip(archive*, void* self, la_int64_t request)
{
    auto& stream = *static_cast<block_stream*>(self);
    if (request <= 0)
        return 0;
    // Stops at the end: at 900 of 1000 bytes, a request for 500 moves 100 and returns 100.
    const auto step = std::min<unsigned long long>(static_cast<unsigned long long>(request),
                                                   stream.size_ - stream.position_);
    stream.position_ += step;
    return static_cast<la_int64_t>(step);
}

la_int64_t block_stream::seek(archive*, void* self, la_int64_t offset, int whence)
{
    auto& stream = *static_cast<block_stream*>(self);
    const auto size = static_cast<la_int64_t>(stream.size_);
    const la_int64_t base = whence == SEEK_SET ? 0
        : whence == SEEK_CUR                   ? static_cast<la_int64_t>(stream.position_)
                                               : size;
    // With 1000 bytes, an offset of -22 from the end gives 978; 1000 itself is accepted, and a
    // read there reports the end.
    const la_int64_t target = base + offset;
    if (offset < -size || offset > size || target < 0 || target > size)
        return ARCHIVE_FATAL;
    stream.position_ = static_cast<unsigned long long>(target);
    stream.ran_out_ = false;
    return target;
}
