#include "format_bid.h"

#include "archive_reader.h"
#include "password_keeper.h"

namespace {

// The bidders look at the first few KiB (an ISO 9660 image's descriptors at 32 KiB), a zip's
// end, a self-extracting program's stub: small reads keep a decline cheap.
constexpr unsigned int bid_piece = 64u << 10;

} // namespace

bool libarchive_bids(const std::shared_ptr<qv::rwb>& block, unsigned long long size)
{
    // No bidder asks for a password; a header read would.
    password_keeper no_passwords(nullptr, std::string());
    archive_reader archive(block, size, no_passwords, reader_formats::archives, bid_piece);
    if (archive.open())
        return true;
    // libarchive's raw format takes any data at all: only behind a filter is it a compressed
    // file. Raw data always opens, so a failure is a filter's that took the data and found it
    // damaged: the listing then says why.
    archive_reader stream(block, size, no_passwords, reader_formats::single_stream, bid_piece);
    return !stream.open() || archive_filter_count(stream.get()) > 1;
}
