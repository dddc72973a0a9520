#include "archive_reader.h"

namespace {

// Every format libarchive reads bids. mtree keeps its default of not looking at the files of
// the local machine that a description names (its "checkfs" option stays off), so its entries
// have no data here.
void support_formats(archive* reader)
{
    archive_read_support_format_all(reader);
}

// The filters named one by one rather than "all": lrzip, lzop and grzip would start an external
// program for bytes that anyone could have written.
void support_filters(archive* reader)
{
    archive_read_support_filter_bzip2(reader);
    archive_read_support_filter_compress(reader);
    archive_read_support_filter_gzip(reader);
    archive_read_support_filter_lz4(reader);
    archive_read_support_filter_lzip(reader);
    archive_read_support_filter_lzma(reader);
    archive_read_support_filter_xz(reader);
    archive_read_support_filter_zstd(reader);
    archive_read_support_filter_rpm(reader);
}

} // namespace

archive_reader::archive_reader(std::shared_ptr<qv::rwb> block, unsigned long long size,
                               password_keeper& passwords, reader_formats formats,
                               unsigned int piece)
    : stream_(std::move(block), size, piece), reader_(archive_read_new())
{
    if (!reader_)
        return;
    if (formats != reader_formats::single_stream)
        support_formats(reader_);
    // A single compressed file: taken only behind a filter (see entry_listing).
    if (formats != reader_formats::archives)
        archive_read_support_format_raw(reader_);
    support_filters(reader_);
    passwords.attach(reader_);
    stream_.attach(reader_);
}

archive_reader::~archive_reader()
{
    if (reader_)
        archive_read_free(reader_);
}

bool archive_reader::open()
{
    return reader_ && archive_read_open1(reader_) == ARCHIVE_OK;
}

std::string archive_reader::error() const
{
    const char* text = reader_ ? archive_error_string(reader_) : nullptr;
    return text ? text : "";
}
