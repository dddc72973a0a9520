#include "archive_session.h"

#include "listing_trial.h"
#include "loop_prone.h"
#include "sevenzip_reader.h"
#include "utf8_names_scope.h"

#include <archive_entry.h>

#include <algorithm>
#include <vector>

archive_session::archive_session(qv::open_info* info, std::shared_ptr<qv::rwb> block,
                                 unsigned long long size, std::string name, qv::callbacks* cb)
    : info_(info), block_(std::move(block)), size_(size), name_(std::move(name)), cb_(cb),
      passwords_(cb, name_)
{
}

// The readers go before the block they read and the open_info that gave it.
archive_session::~archive_session()
{
    program_reader_.reset();
    cursor_.reset();
    block_.reset();
}

std::unique_ptr<archive_reader> archive_session::new_reader()
{
    auto reader = std::make_unique<archive_reader>(block_, size_, passwords_, formats_);
    if (reader->open())
        return reader;
    trace("cannot open " + name_ + ": " + (reader->error().empty() ? "not an archive" : reader->error()));
    return nullptr;
}

std::string archive_session::try_listing_apart()
{
    if (!is_loop_prone(block_, size_, passwords_))
        return std::string();
    return listing_trial(block_, size_, formats_, name_, bounds_for(size_));
}

void archive_session::read_through(std::unique_ptr<sevenzip_reader> reader)
{
    drop_cursor();
    program_reader_ = std::move(reader);
}

bool archive_session::read(const entry_data& entry, unsigned long long offset, void* buffer,
                           unsigned int count)
{
    if (program_reader_)
        return program_reader_->read(entry, offset, buffer, count);
    const utf8_names_scope utf8_names;  // the headers passed over convert their names too
    if (!move_to(entry, offset))
        return false;
    if (!read_data(buffer, count))
        return damaged(entry, "cannot read " + entry.name, failed_at::data);
    position_ += count;
    return position_ < entry.size || ends_here(entry);
}

void archive_session::trace(const std::string& text) const
{
    if (cb_)
        cb_->trace(("archive: " + text + "\n").c_str());
}

// Goes on from the cursor when the entry lies ahead of it, and starts a new pass otherwise; the
// entries in between are passed over with libarchive's skip, which for zip and 7z uses their
// directories instead of reading.
bool archive_session::move_to(const entry_data& entry, unsigned long long offset)
{
    const long ordinal = entry.ordinal;
    const bool behind = ordinal < at_ || (ordinal == at_ && offset < position_);
    if (!cursor_ || behind) {
        cursor_ = new_reader();
        at_ = -1;
        if (!cursor_)
            return false;
    }
    while (at_ < ordinal) {
        archive_entry* header = nullptr;
        const int status = archive_read_next_header(cursor_->get(), &header);
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return fail("cannot reach " + entry.name);
        ++at_;
        position_ = 0;
    }
    if (offset > position_) {
        if (!read_data(nullptr, offset - position_))
            return damaged(entry, "cannot read " + entry.name, failed_at::data);
        position_ = offset;
    }
    return true;
}

// Reads count bytes of the current entry into buffer, or drops them when buffer is null.
bool archive_session::read_data(void* buffer, unsigned long long count)
{
    std::vector<unsigned char> scratch(buffer ? 0 : std::min<unsigned long long>(count, 1u << 16));
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        unsigned char* into = bytes ? bytes : scratch.data();
        const auto want = static_cast<std::size_t>(
            bytes ? count : std::min<unsigned long long>(count, scratch.size()));
        const la_ssize_t got = archive_read_data(cursor_->get(), into, want);
        if (got <= 0)
            return false;
        count -= static_cast<unsigned long long>(got);
        if (bytes)
            bytes += got;
    }
    return true;
}

// The read after an entry's last byte, which must find the end of its data: several formats
// (a stored zip member, xar, an uncompressed cab) compare the checksum only there.
bool archive_session::ends_here(const entry_data& entry)
{
    unsigned char byte = 0;
    const la_ssize_t got = archive_read_data(cursor_->get(), &byte, 1);
    if (got == 0)
        return true;
    if (got < 0)
        return damaged(entry, "cannot read " + entry.name, failed_at::end_check);
    tree_.mark_damaged(entry.ordinal, "The archive is damaged: " + entry.name +
                                          " is longer than its size");
    trace("cannot read " + entry.name + " in " + name_ + ": its data is longer than its " +
          std::to_string(entry.size) + " bytes");
    drop_cursor();
    return false;
}

bool archive_session::fail(const std::string& what)
{
    const std::string why = cursor_ ? cursor_->error() : std::string("no reader");
    trace(what + " in " + name_ + ": " + (why.empty() ? "the data ends before the entry's size" : why));
    drop_cursor();
    return false;
}

// A failure on bytes that the block gave, other than a cancel, is damage of the archive there.
bool archive_session::damaged(const entry_data& entry, const std::string& what, failed_at where)
{
    if (cursor_ && !cursor_->stream().source_failed() && !qv::stop_requested())
        tree_.mark_damaged(entry.ordinal, damage_words(entry, where));
    return fail(what);
}

// The check after the last byte fails on a checksum; a failure before it, once the archive's
// bytes are used up, is an archive cut short.
std::string archive_session::damage_words(const entry_data& entry, failed_at where) const
{
    const std::string damaged = "The archive is damaged: " + entry.name;
    if (where == failed_at::end_check)
        return damaged + " does not match its checksum";
    if (cursor_->stream().ran_out())
        return damaged + " ends before its size";
    return damaged + " is corrupt";
}

// After a failure the reader's state is unknown: the next read starts a new pass.
void archive_session::drop_cursor()
{
    cursor_.reset();
    at_ = -1;
}
