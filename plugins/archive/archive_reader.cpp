#include "archive_reader.h"

namespace {

// The formats and filters named one by one rather than "all": mtree would read files of the
// local machine that a description names, and the filters that run an external program would
// start processes for bytes that anyone could have written.
void support_formats(archive* reader)
{
    archive_read_support_format_7zip(reader);
    archive_read_support_format_ar(reader);
    archive_read_support_format_cab(reader);
    archive_read_support_format_cpio(reader);
    archive_read_support_format_iso9660(reader);
    archive_read_support_format_lha(reader);
    archive_read_support_format_rar(reader);
    archive_read_support_format_rar5(reader);
    archive_read_support_format_tar(reader);
    archive_read_support_format_xar(reader);
    archive_read_support_format_zip(reader);
    // A single compressed file: taken only behind a filter (see open_archive).
    archive_read_support_format_raw(reader);
}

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
}

} // namespace

archive_reader::archive_reader(std::shared_ptr<qv::rwb> block, unsigned long long size,
                               password_keeper& passwords, reader_formats formats)
    : stream_(std::move(block), size), reader_(archive_read_new())
{
    if (!reader_)
        return;
    if (formats == reader_formats::any)
        support_formats(reader_);
    else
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
