// One libarchive reader over an archive's block, from its first entry on. Each pass over the
// archive (the listing, a reread after a step back) uses a reader of its own.
#pragma once

#include "block_stream.h"
#include "password_keeper.h"

#include <archive.h>

#include <memory>
#include <string>

// What a reader takes the block for: any archive or compressed file that the plug-in reads, only
// an archive (the bid that decides whether the plug-in reads the block at all), or only a
// compressed file (whose data, beginning with zero blocks, would pass for an empty tar).
enum class reader_formats { any, archives, single_stream };

class archive_reader {
public:
    // Reads size bytes of block; passwords (which must outlive the reader) answers libarchive's
    // password requests; piece bounds each read of the block. Call open() before anything else.
    archive_reader(std::shared_ptr<qv::rwb> block, unsigned long long size,
                   password_keeper& passwords, reader_formats formats,
                   unsigned int piece = block_stream::default_piece);
    ~archive_reader();
    archive_reader(const archive_reader&) = delete;
    archive_reader& operator=(const archive_reader&) = delete;

    // False when libarchive does not take the block for an archive it reads; error() says why.
    bool open();
    // Before open(): see block_stream::observe_reads.
    void observe_reads(block_stream::read_observer observer)
    {
        stream_.observe_reads(std::move(observer));
    }
    archive* get() const { return reader_; }
    // libarchive's text for the last failure; empty when it reported none (data that ended early).
    std::string error() const;
    const block_stream& stream() const { return stream_; }

private:
    block_stream stream_;
    archive* reader_;
};
